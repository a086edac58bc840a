#include "quizfile/whole_file_replace.h"

#include <cerrno>

namespace marvent {

FileFailure WholeFileReplace::start(const std::string& path) {
    if (underWay_ || file_.isOpen()) return {EBUSY, FileStep::Open};
    std::unique_ptr<File> file;
    if (int e = files_.createNew(newFileName(path), file)) return {e, FileStep::Open};
    path_ = path;
    file_ = RecordFile(newFileName(path), std::move(file));
    underWay_ = true;
    return {};
}

FileFailure WholeFileReplace::commit(RecordFile& old) {
    if (!underWay_ || !old.isOpen()) return {EBADF, FileStep::Access};
    FileAttributes attributes;
    if (int e = old.file().attributes(attributes)) return {e, FileStep::Access};
    if (int e = file_.file().setAttributes(attributes)) return {e, FileStep::Access};
    // Data and attributes are on disk before the name replaces the old file's.
    if (int e = file_.sync()) return {e, FileStep::Access};
    if (int e = files_.rename(newFileName(path_), path_)) return {e, FileStep::Open};
    underWay_ = false;
    // The new file stays open, locked since it was created, so that no other program can take the file
    // between the rename and here. The old descriptor names the replaced file; what it holds is gone.
    old.drop();
    old = std::move(file_);
    old.renameTo(path_);
    file_ = RecordFile();
    if (int e = files_.syncDirectory(path_)) return {e, FileStep::Access};
    return {};
}

int WholeFileReplace::abandon() {
    file_.drop();  // its content is thrown away: not synced
    if (!underWay_) return 0;
    underWay_ = false;  // one attempt: a removal that failed is reported once
    return files_.remove(newFileName(path_));
}

}  // namespace marvent
