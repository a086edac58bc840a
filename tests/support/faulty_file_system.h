// A file system for tests that passes everything to a real one, writes down every operation in order,
// and fails the operations it is told to fail with the errno given.
#pragma once

#include <string>
#include <vector>

#include "quizfile/file_system.h"

namespace marvent::test {

enum class FileOp {
    Open,
    Create,
    Read,
    Write,
    Size,
    Sync,
    Attributes,
    SetAttributes,
    Close,
    Rename,
    Remove,
    SyncDirectory,
    Resolve
};

class FaultyFileSystem : public FileSystem {
  public:
    explicit FaultyFileSystem(FileSystem& base) : base_(base) {}

    // From now on every `op` on file `name` fails with `error` (for Rename `name` is the old name; for
    // SyncDirectory the path whose directory is synced, "" for any). For Read and Write, `record` 0 means
    // any record, else only that one (the record in which the operation's first byte lies).
    void fail(FileOp op, const std::string& name, int error, int record = 0);
    void clearFaults() { faults_.clear(); }

    // Every operation in order, failed ones too: "open QUIZ.DAT", "read QUIZ.DAT 1", "write QUIZ.DAT 5",
    // "size QUIZ.DAT", "sync QUIZ.DAT", "close QUIZ.DAT", "create QUIZ.DAT.new", "attributes QUIZ.DAT",
    // "setattributes QUIZ.DAT.new", "rename QUIZ.DAT.new QUIZ.DAT", "remove Q.DAT", "syncdir QUIZ.DAT",
    // "resolve QUIZ.DAT". An injected failure has " failed" behind it. A file keeps the name it was opened
    // under: a replacement renamed into place is still "QUIZ.DAT.new" here. The new file of a whole-file
    // replace (QUIZ.DAT.new.XXXXXX on the disk) is logged and failed as "QUIZ.DAT.new".
    std::vector<std::string> log;
    // The entries of `log` that begin with `prefix` ("write ", "sync QUIZ.DAT").
    std::vector<std::string> entries(const std::string& prefix) const;

    int open(const std::string& name, std::unique_ptr<File>& file) override;
    int openLocked(const std::string& name, std::unique_ptr<File>& file) override;  // logged as "open"
    int openExisting(const std::string& name, LockKind lock, std::unique_ptr<File>& file) override;  // "open"
    int openWaiting(const std::string& name, LockKind lock, bool createMissing,
                    std::unique_ptr<File>& file) override;  // "open"
    int createNew(const std::string& name, std::unique_ptr<File>& file) override;
    int createTemporary(const std::string& path, std::string& name, std::unique_ptr<File>& file) override;
    int removeLeftovers(const std::string& path) override { return base_.removeLeftovers(path); }
    int identify(const std::string& name, FileIdentity& out) override { return base_.identify(name, out); }
    int openInPlace(const std::string& name, std::unique_ptr<File>& file) override;
    int lockDirectory(const std::string& name, std::unique_ptr<File>& held) override {
        return base_.lockDirectory(name, held);
    }
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& name) override;
    int syncDirectory(const std::string& path) override;
    int resolve(const std::string& name, std::string& realPath) override;

    // The shared folders of a sitting: passed on; a new file is logged as "create" and fails as Create.
    int createExclusive(const std::string& name, unsigned mode, std::unique_ptr<File>& file) override {
        if (int e = check(FileOp::Create, name, 0, "create " + name)) return e;
        return wrap(base_.createExclusive(name, mode, file), name, file);
    }
    int makeDirectoryWithMode(const std::string& name, unsigned mode) override {
        return base_.makeDirectoryWithMode(name, mode);
    }
    int removeDirectory(const std::string& name) override { return base_.removeDirectory(name); }
    int listDirectory(const std::string& name, std::vector<std::string>& names) override {
        return base_.listDirectory(name, names);
    }
    std::string accountName(unsigned uid) override { return base_.accountName(uid); }

    // Used by the files it opens.
    int check(FileOp op, const std::string& name, int record, const std::string& entry);

  private:
    struct Fault {
        FileOp op;
        std::string name;
        int error;
        int record;
    };
    int wrap(int result, const std::string& name, std::unique_ptr<File>& file);
    // The name a file is logged under: PATH.new for a new file of a replace.
    std::string logged(const std::string& name) const;

    std::vector<std::pair<std::string, std::string>> temporaries_;  // the disk's name, the logged one

    FileSystem& base_;
    std::vector<Fault> faults_;
};

}  // namespace marvent::test
