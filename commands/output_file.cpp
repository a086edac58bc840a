#include "commands/output_file.h"

#include <cerrno>
#include <memory>

#include "commands/question_file.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

ExitStatus checkOutputs(CommandContext& context, Diagnostics& diagnostics,
                        const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
    const auto given = [](const std::string& name) { return !name.empty() && name != "-"; };
    std::vector<std::pair<std::string, FileIdentity>> known;  // the inputs, then the outputs before
    const auto identity = [&](const std::string& name, FileIdentity& id) {
        return context.files.identify(name, id) == 0;  // one that cannot be told is refused where it is used
    };
    for (const std::string& name : inputs) {
        FileIdentity id;
        if (given(name) && identity(name, id)) known.emplace_back("the input " + name, id);
    }
    ExitStatus status = ExitStatus::Done;
    for (const std::string& name : outputs) {
        FileIdentity id;
        if (!given(name) || !identity(name, id)) continue;
        for (const auto& [what, other] : known) {
            if (!id.sameFileAs(other)) continue;
            diagnostics.error(name + " is " + what +
                              ": an output is never written over an input; nothing written");
            status = ExitStatus::Usage;
            break;
        }
        known.emplace_back("another output, " + name, id);
    }
    return status;
}

namespace {

const char* kindName(FileKind kind) {
    switch (kind) {
        case FileKind::Directory: return "a directory";
        case FileKind::BlockDevice: return "a block device";
        case FileKind::Socket: return "a socket";
        case FileKind::CharacterDevice: return "a character device";
        case FileKind::Fifo: return "a FIFO";
        default: return "not a file";
    }
}

ExitStatus writeInPlace(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                        std::string_view bytes) {
    std::unique_ptr<File> file;
    int e = context.files.openInPlace(path, file);
    if (e == 0) e = file->writeAt(0, std::span<const char>(bytes.data(), bytes.size()));
    if (file) {
        const int closed = file->close();
        if (e == 0) e = closed;
    }
    if (e == 0) return ExitStatus::Done;
    diagnostics.error(fileFailure(context.files, path, e));
    return ExitStatus::FileUnusable;
}

}  // namespace

ExitStatus writeOutputFile(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                           std::string_view bytes) {
    if (path == "-") {
        context.out << bytes;
        context.out.flush();
        return ExitStatus::Done;  // a failing standard output is told as the command ends
    }
    FileSystem& fs = context.files;
    FileIdentity id;
    if (fs.identify(path, id) == 0) {
        switch (id.kind) {
            case FileKind::CharacterDevice:
            case FileKind::Fifo: return writeInPlace(context, diagnostics, path, bytes);
            case FileKind::Directory:
            case FileKind::BlockDevice:
            case FileKind::Socket:
                diagnostics.error(
                    path + " is not a regular file (" + kindName(id.kind) +
                    "): an output is a file, a character device, a FIFO or - for standard output");
                return ExitStatus::Usage;
            case FileKind::DanglingLink:
                diagnostics.error(path + " is a link to a missing file (" + printable(id.name) + ")");
                return ExitStatus::FileUnusable;
            case FileKind::Missing:
            case FileKind::Regular: break;
        }
    }
    std::string real;
    int e = fs.resolve(path, real);
    Ownership kept;
    if (e == 0) {
        // The old file only lends its permissions and owner; a file that cannot be opened lends none.
        RecordFile placed;
        std::unique_ptr<File> old;
        if (fs.openExisting(real, LockKind::Shared, old) == 0) placed = RecordFile(real, std::move(old));
        e = replaceWholeFile(fs, real, placed, bytes, &kept).error;
        if (placed.isOpen()) {
            const int closed = placed.close();
            if (e == 0) e = closed;
        }
    }
    if (e != 0 && !(e == EPERM && kept.locksOut())) {
        diagnostics.error(fileFailure(fs, path, e));
        return ExitStatus::FileUnusable;
    }
    return replaceTold(diagnostics, path, e, kept);
}

}  // namespace marvent
