#include "commands/output_file.h"

#include <cerrno>
#include <memory>

#include "commands/question_file.h"

namespace marvent {

namespace {
constexpr unsigned kNewFileMode = 0644;
}  // namespace

ExitStatus writeOutputFile(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                           std::string_view bytes) {
    FileSystem& fs = context.files;
    FileAttributes attributes{kNewFileMode, 0, 0};
    bool keepOwner = false;
    {
        std::unique_ptr<File> old;
        if (fs.openExisting(path, LockKind::Shared, old) == 0) {
            keepOwner = old->attributes(attributes) == 0;
            if (!keepOwner) attributes.mode = kNewFileMode;
            (void)old->close();
        }
    }
    const std::string temporary = path + ".new";
    std::unique_ptr<File> file;
    int e = fs.createNew(temporary, file);
    if (e == 0) e = file->writeAt(0, std::span<const char>(bytes.data(), bytes.size()));
    if (e == 0) {
        FileAttributes now;
        e = file->attributes(now);
        if (e == 0) {
            if (!keepOwner) attributes.owner = now.owner, attributes.group = now.group;
            e = file->setAttributes(attributes);
        }
    }
    if (e == 0) e = file->sync();
    if (file) {
        const int closed = file->close();
        if (e == 0) e = closed;
    }
    if (e == 0) e = fs.rename(temporary, path);
    if (e == 0) e = fs.syncDirectory();
    if (e != 0) {
        if (file) (void)fs.remove(temporary);
        diagnostics.error(fileFailure(path, e));
        return ExitStatus::FileUnusable;
    }
    return ExitStatus::Done;
}

}  // namespace marvent
