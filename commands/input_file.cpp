/*
 * Reads a command's input whole, from standard input into a string or from a file that may be
 * mapped. mapInputFile returns an InputBytes, whose view points into its own string or into the
 * mapping, and readInputFile copies the bytes out of that.
 */
#include "commands/input_file.h"

#include <iterator>
#include <memory>

#include "commands/question_file.h"
#include "quizfile/whole_file_read.h"

namespace marvent {

InputBytes& InputBytes::operator=(InputBytes&& other) noexcept {
    // This must be asked before the move, which changes where the string's data lies. An owned
    // view is then made anew, since a short string keeps its characters inside the object; a
    // mapped view still holds, as its file comes along.
    const bool owned = other.view_.data() == other.owned_.data();
    owned_ = std::move(other.owned_);
    file_ = std::move(other.file_);
    view_ = owned ? std::string_view(owned_) : other.view_;
    other.view_ = {};
    return *this;
}

std::optional<InputBytes> mapInputFile(CommandContext& context, Diagnostics& diagnostics,
                                       const std::string& name, ExitStatus& status) {
    status = ExitStatus::Done;
    if (name == "-") {
        std::string bytes{std::istreambuf_iterator<char>(context.in), std::istreambuf_iterator<char>()};
        if (context.in.bad()) {
            diagnostics.error("<stdin>: cannot be read");
            status = ExitStatus::FileUnusable;
            return std::nullopt;
        }
        return InputBytes(std::move(bytes));
    }
    WholeFile read;
    const int e = readWholeFile(context.files, name, {.map = true}, read);
    if (e != 0) {
        diagnostics.error(fileFailure(context.files, name, e));
        status = fileFailureStatus(e);
        return std::nullopt;
    }
    if (read.isMapped()) return InputBytes(std::move(read.file), read.mapped);
    return InputBytes(std::move(read.bytes));
}

std::optional<std::string> readInputFile(CommandContext& context, Diagnostics& diagnostics,
                                         const std::string& name, ExitStatus& status) {
    auto input = mapInputFile(context, diagnostics, name, status);
    if (!input) return std::nullopt;
    // The copy is needed because `input` ends with this call, and its view with it.
    return std::string(input->bytes());
}

}  // namespace marvent
