#include "commands/backup_file.h"

#include <cerrno>
#include <memory>

#include "commands/question_file.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

namespace {
// Bounds the search: the last name tried ends in .bak.9999.
constexpr int kMostBackups = 10000;

// The errors of a name that stands for something: a file, one in use, one not ours to read, a directory,
// a link to nowhere reachable, a device.
bool nameTaken(int e) {
    return e == 0 || e == EWOULDBLOCK || e == EACCES || e == EPERM || e == EISDIR || e == ELOOP ||
           e == EINVAL;
}
}  // namespace

int freeBackupName(FileSystem& files, const std::string& path, std::string& name) {
    for (int n = 0; n < kMostBackups; ++n) {
        name = path + ".bak";
        if (n > 0) name += '.' + std::to_string(n);
        std::unique_ptr<File> existing;
        const int e = files.openExisting(name, LockKind::Shared, existing);
        if (existing) (void)existing->close();
        if (e == ENOENT) return 0;
        // An error that says nothing about the name, such as a failing disk, would only repeat, so
        // it ends the search.
        if (!nameTaken(e)) return e;
    }
    // `name` still holds the last candidate, which carryOut quotes in its message.
    return EEXIST;
}

ExitStatus writeBackup(CommandContext& context, Diagnostics& diagnostics, const std::string& name,
                       std::string_view bytes, const FileAttributes& attributes) {
    // The whole-file replace of a name that bears no file yet.
    WholeFileReplace replace(context.files);
    RecordFile placed;
    int e = replace.start(name).error;
    if (e == 0) e = replace.file().file().writeAt(0, std::span<const char>(bytes.data(), bytes.size()));
    if (e == 0) e = replace.commit(attributes, placed).error;
    if (placed.isOpen()) {
        const int closed = placed.close();
        if (e == 0) e = closed;
    }
    return replaceTold(diagnostics, name, e, replace.ownership());
}

}  // namespace marvent
