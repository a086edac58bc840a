#include "commands/input_file.h"

#include <iterator>
#include <memory>

#include "commands/question_file.h"

namespace marvent {

InputBytes& InputBytes::operator=(InputBytes&& other) noexcept {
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
    std::unique_ptr<File> file;
    int e = context.files.openExisting(name, LockKind::Shared, file);
    std::string bytes;
    std::uint64_t size = 0;
    if (e == 0) e = file->size(size);
    if (e == 0) {
        const char* mapped = nullptr;
        if (file->map(size, mapped) == 0)
            return InputBytes(std::move(file), std::string_view(mapped, static_cast<std::size_t>(size)));
    }
    if (e == 0) {
        bytes.resize(size);
        std::size_t got = 0;
        e = file->readAt(0, std::span<char>(bytes.data(), bytes.size()), got);
        bytes.resize(got);
    }
    if (file) {
        const int closed = file->close();
        if (e == 0) e = closed;
    }
    if (e != 0) {
        diagnostics.error(fileFailure(context.files, name, e));
        status = fileFailureStatus(e);
        return std::nullopt;
    }
    return InputBytes(std::move(bytes));
}

std::optional<std::string> readInputFile(CommandContext& context, Diagnostics& diagnostics,
                                         const std::string& name, ExitStatus& status) {
    auto input = mapInputFile(context, diagnostics, name, status);
    if (!input) return std::nullopt;
    return std::string(input->bytes());
}

}  // namespace marvent
