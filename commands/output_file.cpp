#include "commands/output_file.h"

#include <cerrno>
#include <memory>

#include "commands/question_file.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

ExitStatus writeOutputFile(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                           std::string_view bytes) {
    FileSystem& fs = context.files;
    std::string real;
    int e = fs.resolve(path, real);
    if (e == 0) {
        // The old file only lends its permissions and owner; a file that cannot be opened lends none.
        RecordFile placed;
        std::unique_ptr<File> old;
        if (fs.openExisting(real, LockKind::Shared, old) == 0) placed = RecordFile(real, std::move(old));
        e = replaceWholeFile(fs, real, placed, bytes).error;
        if (placed.isOpen()) {
            const int closed = placed.close();
            if (e == 0) e = closed;
        }
    }
    if (e != 0) {
        diagnostics.error(fileFailure(path, e));
        return ExitStatus::FileUnusable;
    }
    return ExitStatus::Done;
}

}  // namespace marvent
