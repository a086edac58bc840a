/*
 * Writes a command's outputs by one of two routes: streams take the bytes directly, while a
 * regular or missing file goes through the whole-file replace at its resolved path, the old file
 * lending its attributes if it can be opened. writeOutputFile picks the route for one output;
 * writeOutputFiles takes a set through three passes: resolve, write beside, rename in.
 * checkOutputs belongs before either, as neither compares outputs with inputs.
 */
#include "commands/output_file.h"

#include <cerrno>
#include <memory>

#include "commands/question_file.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

ExitStatus checkOutputs(CommandContext& context, Diagnostics& diagnostics,
                        const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
    const auto given = [](const std::string& name) { return !name.empty() && name != "-"; };
    // One that cannot be told is refused where it is used.
    const auto identity = [&](const std::string& name, FileIdentity& id) {
        return given(name) && context.files.identify(name, id) == 0;
    };
    std::vector<std::pair<std::string, FileIdentity>> in, out;
    for (const std::string& name : inputs) {
        FileIdentity id;
        if (identity(name, id)) in.emplace_back(name, id);
    }
    ExitStatus status = ExitStatus::Done;
    for (const std::string& name : outputs) {
        FileIdentity id;
        if (!identity(name, id)) continue;
        // Keeps it to one message per output, the first clash found, inputs before outputs. The
        // loop goes on after a refusal, so one run tells the clashes of the later outputs too.
        bool refused = false;
        for (const auto& [input, other] : in) {
            if (refused || !id.sameFileAs(other)) continue;
            diagnostics.error(name + " is the input " + input +
                              ": an output is never written over an input; nothing written");
            refused = true;
        }
        for (const auto& [output, other] : out) {
            if (refused || !id.sameFileAs(other)) continue;
            diagnostics.error(name + " and " + output + " are one file");
            refused = true;
        }
        if (refused) status = ExitStatus::Usage;
        // Recorded after its own comparison, or the output would match itself. For outputs A, B
        // and A, the third is told against the first.
        out.emplace_back(name, id);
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
        // The file is closed even after a failed write, whose error is the one kept. A close that
        // fails after a good write still makes the output FileUnusable.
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
    // The replace renames a new file over the name it is given, so a symbolic link must be
    // followed first; otherwise the link itself would be replaced and its target left as it was.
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
    // EPERM with kept.locksOut() is not told as a plain failure: it goes on to replaceTold, which
    // gets the error and `kept` and whose answer becomes the status.
    if (e != 0 && !(e == EPERM && kept.locksOut())) {
        diagnostics.error(fileFailure(fs, path, e));
        return ExitStatus::FileUnusable;
    }
    return replaceTold(diagnostics, path, e, kept);
}

namespace {

// The real file of an output and the old file that lends its permissions and owner, if there is one.
struct PlacedOutput {
    std::string real;
    RecordFile placed;
    // Empty until the second pass makes it; held here so that the new file lasts from that pass to
    // its commit in the third.
    std::unique_ptr<WholeFileReplace> replace;
};

}  // namespace

ExitStatus writeOutputFiles(CommandContext& context, Diagnostics& diagnostics,
                            const std::vector<OutputFileBytes>& outputs) {
    FileSystem& fs = context.files;
    std::vector<PlacedOutput> placed(outputs.size());
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        PlacedOutput& p = placed[i];
        if (const int e = fs.resolve(outputs[i].path, p.real)) {
            diagnostics.error(fileFailure(outputs[i].path, e));
            return ExitStatus::FileUnusable;
        }
        FileIdentity id;
        // Looking back at the earlier outputs covers each pair once. Equal resolved names are
        // enough for a file that does not exist yet; identities also catch hard links, which
        // differ in name but are one file.
        for (std::size_t k = 0; k < i; ++k) {
            FileIdentity other;
            if (p.real == placed[k].real ||
                (fs.identify(p.real, id) == 0 && fs.identify(placed[k].real, other) == 0 &&
                 id.sameFileAs(other))) {
                diagnostics.error(outputs[i].path + " and " + outputs[k].path + " are one file");
                return ExitStatus::InputFault;
            }
        }
    }
    // Every new file written and synced beside its place...
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        PlacedOutput& p = placed[i];
        std::unique_ptr<File> old;
        if (fs.openExisting(p.real, LockKind::Shared, old) == 0)
            p.placed = RecordFile(p.real, std::move(old));
        p.replace = std::make_unique<WholeFileReplace>(fs);
        const std::string_view bytes = outputs[i].bytes;
        FileFailure f = p.replace->start(p.real);
        if (!f) {
            // A failed write becomes the same FileFailure as a failed start, so one check serves
            // both. Nothing has been renamed in yet, so the old files still stand.
            if (int e =
                    p.replace->file().file().writeAt(0, std::span<const char>(bytes.data(), bytes.size())))
                f = {e, FileStep::Access};
        }
        if (f) {
            diagnostics.error(fileFailure(outputs[i].path, f.error));
            return ExitStatus::FileUnusable;  // the new files so far are removed as their replaces end
        }
    }
    // ...then each renamed in; one that cannot be takes those before it away again.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        PlacedOutput& p = placed[i];
        FileAttributes attributes;
        int e = p.placed.isOpen() ? p.placed.file().attributes(attributes)
                                  : p.replace->file().file().attributes(attributes);
        // With no old file to copy from, the new file's own attributes are used, but with the mode
        // set to 0644 whatever it was created with.
        if (!p.placed.isOpen()) attributes.mode = 0644;
        if (e == 0) e = p.replace->commit(attributes, p.placed).error;
        if (e != 0) {
            diagnostics.error(fileFailure(outputs[i].path, e));
            for (std::size_t k = 0; k < i; ++k) (void)fs.remove(placed[k].real);
            return ExitStatus::FileUnusable;
        }
    }
    // Old files still open are closed after the last rename. A failing close does not change the
    // result, since the new files are in place by then.
    for (PlacedOutput& p : placed)
        if (p.placed.isOpen()) (void)p.placed.close();
    return ExitStatus::Done;
}

std::string keyFileName(const std::string& testPath) {
    const std::size_t slash = testPath.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    // The last dot starts an extension just when it lies after the first character of the file
    // name. In "out.d/T" the name starts at 6 and the dot is at 3, giving "out.d/T-KEY"; ".pdf"
    // gives ".pdf-KEY" and "a.tar.gz" gives "a.tar-KEY.gz".
    const std::size_t dot = testPath.rfind('.');
    if (dot == std::string::npos || dot <= name) return testPath + "-KEY";
    return testPath.substr(0, dot) + "-KEY" + testPath.substr(dot);
}

bool isStreamOutput(CommandContext& context, const std::string& path) {
    if (path.empty() || path == "-") return true;
    FileIdentity id;
    // A path that cannot be identified counts as a file to be put in place. A socket counts as a
    // stream below, though writeOutputFile refuses it.
    if (context.files.identify(path, id) != 0) return false;
    return id.kind == FileKind::CharacterDevice || id.kind == FileKind::Fifo || id.kind == FileKind::Socket;
}

}  // namespace marvent
