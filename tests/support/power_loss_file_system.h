// A file system in memory that knows what a power loss would leave: besides every file as it stands, a
// file's bytes as of its last sync and the directory's entries as of its last sync. Every operation that
// changes something (a write, a file sync, a creation, a rename, a removal, a change of attributes, a
// directory sync) is a point at which the power may be cut, numbered from 1 in the order they come. At
// the cut the operation is not done, and from then on every operation fails with EIO and changes nothing.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "quizfile/file_system.h"

namespace marvent::test {

class PowerLossFileSystem : public FileSystem {
  public:
    // The power is cut at point `cut`; 0 never cuts it.
    explicit PowerLossFileSystem(int cut = 0) : cut_(cut) {}

    // A file already on the disk: synced, its entry synced.
    void put(const std::string& name, const std::string& bytes);

    // The points passed so far (the one cut included).
    int points() const { return points_; }
    bool cutOff() const { return dead_; }

    using Files = std::map<std::string, std::string>;
    // The files as a power loss leaves them: the entries of the last directory sync, each file with the
    // bytes of its last sync.
    Files durable() const;
    // The files as they stand (as a kill leaves them).
    Files current() const;

    int open(const std::string& name, std::unique_ptr<File>& file) override;
    int openLocked(const std::string& name, std::unique_ptr<File>& file) override;
    int openExisting(const std::string& name, LockKind lock, std::unique_ptr<File>& file) override;
    int createNew(const std::string& name, std::unique_ptr<File>& file) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& name) override;
    int syncDirectory(const std::string& path) override;  // one directory: every name is in it
    int resolve(const std::string& name, std::string& realPath) override;  // no links: the name itself

    struct Node {
        std::string bytes;
        std::string synced;
        FileAttributes attributes{0644, 0, 0};
    };
    // A point passes: false (and the power is off from now on) when it is the cut, or the power is off.
    bool pass();
    bool dead() const { return dead_; }

  private:
    int openNode(const std::string& name, bool create, bool writable, std::unique_ptr<File>& file);

    int cut_;
    int points_ = 0;
    bool dead_ = false;
    std::map<std::string, std::shared_ptr<Node>> entries_, syncedEntries_;
};

}  // namespace marvent::test
