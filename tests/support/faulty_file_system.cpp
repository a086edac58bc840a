/*
 * Stands between the code under test and a real FileSystem, to record operations and inject
 * errors. An operation that can be failed first goes to check, which logs it and returns the
 * injected error or 0; only on 0 is the base called, except that a close reaches the base first.
 * Files opened successfully are wrapped in a FaultyFile that reports to the same check, so one log
 * and one fault list serve the file system and its files. Each wrapper holds a reference to its
 * owner, which must therefore outlive it.
 */
#include "tests/support/faulty_file_system.h"

#include "quizfile/record_layout.h"

namespace marvent::test {

namespace {

class FaultyFile : public File {
  public:
    FaultyFile(FaultyFileSystem& owner, std::string name, std::unique_ptr<File> base)
        : owner_(owner), name_(std::move(name)), base_(std::move(base)) {}

    int readAt(std::uint64_t offset, std::span<char> out, std::size_t& got) override {
        // Records count from 1: offset 0 lies in record 1, offset kRecordSize - 1 still does, and
        // offset kRecordSize begins record 2.
        const int record = static_cast<int>(offset / kRecordSize) + 1;
        if (int e =
                owner_.check(FileOp::Read, name_, record, "read " + name_ + " " + std::to_string(record))) {
            // The base is not reached on this path, so the count is set here rather than left at
            // the caller's old value.
            got = 0;
            return e;
        }
        return base_->readAt(offset, out, got);
    }
    int truncate(std::uint64_t bytes) override {
        // Matched as a Write with record 0, so a fault for all records of the file stops it and a
        // fault for one record does not. The entry begins with "truncate", so entries("write ")
        // leaves it out.
        if (int e = owner_.check(FileOp::Write, name_, 0, "truncate " + name_)) return e;
        return base_->truncate(bytes);
    }
    int writeAt(std::uint64_t offset, std::span<const char> bytes) override {
        const int record = static_cast<int>(offset / kRecordSize) + 1;
        if (int e =
                owner_.check(FileOp::Write, name_, record, "write " + name_ + " " + std::to_string(record)))
            return e;
        return base_->writeAt(offset, bytes);
    }
    int size(std::uint64_t& bytes) override {
        if (int e = owner_.check(FileOp::Size, name_, 0, "size " + name_)) return e;
        return base_->size(bytes);
    }
    int sync() override {
        if (int e = owner_.check(FileOp::Sync, name_, 0, "sync " + name_)) return e;
        return base_->sync();
    }
    int attributes(FileAttributes& out) override {
        if (int e = owner_.check(FileOp::Attributes, name_, 0, "attributes " + name_)) return e;
        return base_->attributes(out);
    }
    int setAttributes(const FileAttributes& a) override {
        if (int e = owner_.check(FileOp::SetAttributes, name_, 0, "setattributes " + name_)) return e;
        return base_->setAttributes(a);
    }
    int close() override {
        const int closed = base_->close();  // closed even when the close is made to fail
        // An injected error takes precedence over the base's own result.
        if (int e = owner_.check(FileOp::Close, name_, 0, "close " + name_)) return e;
        return closed;
    }

  private:
    FaultyFileSystem& owner_;
    std::string name_;
    std::unique_ptr<File> base_;
};

}  // namespace

// Faults add up until clearFaults; where several match, the one added first decides. `error` must
// not be 0, because callers take 0 from check as leave to go on.
void FaultyFileSystem::fail(FileOp op, const std::string& name, int error, int record) {
    faults_.push_back({op, name, error, record});
}

std::vector<std::string> FaultyFileSystem::entries(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& e : log)
        if (e.starts_with(prefix)) found.push_back(e);
    return found;
}

int FaultyFileSystem::check(FileOp op, const std::string& name, int record, const std::string& entry) {
    for (const Fault& f : faults_) {
        // An empty fault name is a wildcard for SyncDirectory alone; for other operations the
        // names must be equal.
        if (f.op != op || (f.name != name && !(op == FileOp::SyncDirectory && f.name.empty()))) continue;
        // A fault with record 5 lets a write to record 4 through and stops one to record 5; with
        // record 0 it stops both.
        if (f.record != 0 && f.record != record) continue;
        log.push_back(entry + " failed");
        return f.error;
    }
    // Logged before the base is called, except for a close, so an entry without " failed" means
    // only that no fault was injected: the base may still return an error.
    log.push_back(entry);
    return 0;
}

// `file` is a reference, so the callers' nested base call has filled it by the time this body
// runs. On an error it stays as the base left it.
int FaultyFileSystem::wrap(int result, const std::string& name, std::unique_ptr<File>& file) {
    if (result == 0) file = std::make_unique<FaultyFile>(*this, name, std::move(file));
    return result;
}

int FaultyFileSystem::open(const std::string& name, std::unique_ptr<File>& file) {
    if (int e = check(FileOp::Open, name, 0, "open " + name)) return e;
    return wrap(base_.open(name, file), name, file);
}

int FaultyFileSystem::openLocked(const std::string& name, std::unique_ptr<File>& file) {
    if (int e = check(FileOp::Open, name, 0, "open " + name)) return e;
    return wrap(base_.openLocked(name, file), name, file);
}

int FaultyFileSystem::openExisting(const std::string& name, LockKind lock, std::unique_ptr<File>& file) {
    if (int e = check(FileOp::Open, name, 0, "open " + name)) return e;
    return wrap(base_.openExisting(name, lock, file), name, file);
}

int FaultyFileSystem::openWaiting(const std::string& name, LockKind lock, bool createMissing,
                                  std::unique_ptr<File>& file) {
    if (int e = check(FileOp::Open, name, 0, "open " + name)) return e;
    return wrap(base_.openWaiting(name, lock, createMissing, file), name, file);
}

int FaultyFileSystem::createNew(const std::string& name, std::unique_ptr<File>& file) {
    if (int e = check(FileOp::Create, name, 0, "create " + name)) return e;
    return wrap(base_.createNew(name, file), name, file);
}

int FaultyFileSystem::createTemporary(const std::string& path, std::string& name,
                                      std::unique_ptr<File>& file) {
    // The name on the disk is known only after the base has made the file, so faults are matched
    // against this predictable one.
    const std::string shown = path + ".new";
    if (int e = check(FileOp::Create, shown, 0, "create " + shown)) return e;
    const int e = base_.createTemporary(path, name, file);
    // Lets rename and remove, which get the disk's name, find the logged one. With
    // QUIZ.DAT.new.a1B2c3 on the disk, both log QUIZ.DAT.new.
    if (e == 0 && name != shown) temporaries_.emplace_back(name, shown);
    return wrap(e, shown, file);
}

int FaultyFileSystem::openInPlace(const std::string& name, std::unique_ptr<File>& file) {
    if (int e = check(FileOp::Open, name, 0, "open " + name)) return e;
    return wrap(base_.openInPlace(name, file), name, file);
}

std::string FaultyFileSystem::logged(const std::string& name) const {
    for (const auto& [disk, shown] : temporaries_)
        if (disk == name) return shown;
    return name;
}

int FaultyFileSystem::rename(const std::string& from, const std::string& to) {
    const std::string shown = logged(from);
    if (int e = check(FileOp::Rename, shown, 0, "rename " + shown + " " + to)) return e;
    // The base needs the name on the disk; `shown` serves only the log and the faults.
    return base_.rename(from, to);
}

int FaultyFileSystem::remove(const std::string& name) {
    const std::string shown = logged(name);
    if (int e = check(FileOp::Remove, shown, 0, "remove " + shown)) return e;
    return base_.remove(name);
}

int FaultyFileSystem::syncDirectory(const std::string& path) {
    if (int e = check(FileOp::SyncDirectory, path, 0, "syncdir " + path)) return e;
    return base_.syncDirectory(path);
}

int FaultyFileSystem::resolve(const std::string& name, std::string& realPath) {
    if (int e = check(FileOp::Resolve, name, 0, "resolve " + name)) return e;
    return base_.resolve(name, realPath);
}

}  // namespace marvent::test
