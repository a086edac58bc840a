#include "quizfile/whole_file_replace.h"

#include <cerrno>

namespace marvent {

namespace {
constexpr unsigned kNewFileMode = 0644;
}  // namespace

FileFailure WholeFileReplace::start(const std::string& path) {
    if (underWay_ || file_.isOpen()) return {EBUSY, FileStep::Open};
    std::unique_ptr<File> file;
    (void)files_.removeLeftovers(path);  // best effort: a leftover that stays harms no one
    if (int e = files_.createTemporary(path, newName_, file)) return {e, FileStep::Open};
    path_ = path;
    file_ = RecordFile(newName_, std::move(file));
    underWay_ = true;
    ownership_ = {};
    return {};
}

FileFailure WholeFileReplace::commit(const FileAttributes& attributes, RecordFile& placed) {
    if (!underWay_) return {EBADF, FileStep::Access};
    if (int e = file_.file().setAttributes(attributes)) return {e, FileStep::Access};
    FileAttributes given;
    if (int e = file_.file().attributes(given)) return {e, FileStep::Access};
    ownership_ = {given.owner == attributes.owner, given.group == attributes.group};
    if (ownership_.locksOut()) return {EPERM, FileStep::Access};
    // Data and attributes are on disk before the name replaces the old file's.
    if (int e = file_.sync()) return {e, FileStep::Access};
    if (int e = files_.rename(newName_, path_)) return {e, FileStep::Open};
    underWay_ = false;
    // The new file stays open, locked since it was created, so that no other program can take the file
    // between the rename and here. The old descriptor names the replaced file; what it holds is gone.
    placed.drop();
    placed = std::move(file_);
    placed.renameTo(path_);
    file_ = RecordFile();
    if (int e = files_.syncDirectory(path_)) return {e, FileStep::Access};
    return {};
}

int WholeFileReplace::abandon() {
    file_.drop();  // its content is thrown away: not synced
    if (!underWay_) return 0;
    underWay_ = false;  // one attempt: a removal that failed is reported once
    return files_.remove(newName_);
}

FileFailure replaceWholeFile(FileSystem& files, const std::string& path, RecordFile& placed,
                             std::string_view bytes, Ownership* kept) {
    WholeFileReplace replace(files);
    if (FileFailure f = replace.start(path)) return f;
    if (int e = replace.file().file().writeAt(0, std::span<const char>(bytes.data(), bytes.size())))
        return {e, FileStep::Access};
    FileAttributes attributes;
    if (placed.isOpen()) {
        if (int e = placed.file().attributes(attributes)) return {e, FileStep::Access};
    } else {
        if (int e = replace.file().file().attributes(attributes)) return {e, FileStep::Access};
        attributes.mode = kNewFileMode;
    }
    const FileFailure f = replace.commit(attributes, placed);
    if (kept) *kept = replace.ownership();
    return f;
}

}  // namespace marvent
