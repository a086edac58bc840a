// An in-memory file system that loses power: after `cutAt` changes (a creation, write, attribute change,
// sync, rename, removal or directory sync) every operation fails, and `afterRestart` gives the disk as it
// comes back: only what was synced, file data by File::sync and names by syncDirectory. Locks work as
// flock's do, one open file against another, so that a program is refused by its own lock too.
#pragma once

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quizfile/file_system.h"

namespace marvent::test {

// Keeps each file twice, as programs see it and as it was last synced, and does the same with the
// table of names. Names lead to indexes in one list of inodes, and the open files handed out carry
// such an index and a reference back to this object, so they must not outlive it. Whatever alters
// the disk first passes one counter, which decides whether the power is still on. Reading only
// asks whether it is already gone and is not counted.
class PowerCutFileSystem : public FileSystem {
  public:
    // The counter starts at 0 and only grows, so it never equals -1.
    static constexpr int kNever = -1;

    // A disk holding `files` (name, bytes), all synced.
    explicit PowerCutFileSystem(const std::map<std::string, std::string>& files, int cutAt = kNever)
        : cutAt_(cutAt) {
        for (const auto& [name, bytes] : files) {
            inodes_.push_back({bytes, bytes});
            names_[name] = syncedNames_[name] = static_cast<int>(inodes_.size()) - 1;
        }
    }

    // A run with kNever tells how many changes n it makes. Repeating it with cutAt from 0 to n - 1
    // then cuts the power at each of them in turn.
    int changes() const { return changes_; }
    // The files as a restart finds them.
    std::map<std::string, std::string> afterRestart() const {
        // Names and data are synced separately: a new file whose name was synced but not its data
        // comes back empty, and one with synced data but no synced name is missing.
        std::map<std::string, std::string> out;
        for (const auto& [name, inode] : syncedNames_)
            out[name] = inodes_[static_cast<std::size_t>(inode)].synced;
        return out;
    }

    int open(const std::string& name, std::unique_ptr<File>& file) override {
        return openOrCreate(name, nullptr, file);
    }
    int openLocked(const std::string& name, std::unique_ptr<File>& file) override {
        const LockKind exclusive = LockKind::Exclusive;
        // The pointer to the local is good enough, since the lock kind is copied before the call
        // returns.
        return openOrCreate(name, &exclusive, file);
    }
    int openExisting(const std::string& name, LockKind lock, std::unique_ptr<File>& file) override {
        if (cut_) return EIO;
        auto it = names_.find(name);
        if (it == names_.end()) return ENOENT;
        return adopt(it->second, &lock, file);
    }
    int createNew(const std::string& name, std::unique_ptr<File>& file) override {
        if (int e = change()) return e;
        // Both copies start empty, and the name goes into names_ alone, so a restart does not find
        // the file until the directory is synced.
        inodes_.push_back({});
        names_[name] = static_cast<int>(inodes_.size()) - 1;
        const LockKind exclusive = LockKind::Exclusive;
        return adopt(names_[name], &exclusive, file);
    }
    int rename(const std::string& from, const std::string& to) override {
        if (int e = change()) return e;
        auto it = names_.find(from);
        if (it == names_.end()) return ENOENT;
        // The index is copied first because erase ends the iterator. A file that had the name `to`
        // loses it but keeps its inode, so whoever has it open can go on.
        const int inode = it->second;
        names_.erase(it);
        names_[to] = inode;
        return 0;
    }
    int remove(const std::string& name) override {
        if (int e = change()) return e;
        return names_.erase(name) ? 0 : ENOENT;
    }
    // One directory: every name is in it.
    int syncDirectory(const std::string&) override {
        if (int e = change()) return e;
        syncedNames_ = names_;
        return 0;
    }
    // No symbolic links: every name stands for itself.
    int resolve(const std::string& name, std::string& realPath) override {
        if (cut_) return EIO;
        realPath = name;
        return 0;
    }

  private:
    // `shared` counts the holders of shared locks. Attributes have no synced copy, as a restart
    // gives back only bytes.
    struct Inode {
        std::string data, synced;
        FileAttributes attributes{0644, 0, 0};
        int shared = 0;
        bool exclusive = false;
    };

    class MemoryFile : public File {
      public:
        // The lock was already taken by adopt. This only notes what has to be released later.
        MemoryFile(PowerCutFileSystem& fs, int inode, const LockKind* lock) : fs_(fs), inode_(inode) {
            if (lock) lock_ = *lock, locked_ = true;
        }
        ~MemoryFile() override { unlock(); }
        int readAt(std::uint64_t offset, std::span<char> out, std::size_t& got) override {
            if (fs_.cut_) return EIO;
            const std::string& d = node().data;
            // Reading stops at the end: 4 bytes asked for at offset 8 of a 10-byte file give 2. At
            // or behind the end it gives 0 bytes and no error.
            got = offset >= d.size() ? 0 : std::min<std::size_t>(out.size(), d.size() - offset);
            std::copy_n(d.data() + (got ? offset : 0), got, out.data());
            return 0;
        }
        int writeAt(std::uint64_t offset, std::span<const char> bytes) override {
            if (int e = fs_.change()) return e;
            std::string& d = node().data;
            // A gap is filled with zeros: 2 bytes at offset 5 of a 3-byte file make it 7 bytes
            // long, with bytes 3 and 4 zero.
            if (d.size() < offset + bytes.size()) d.resize(offset + bytes.size(), '\0');
            std::copy(bytes.begin(), bytes.end(), d.begin() + static_cast<std::ptrdiff_t>(offset));
            return 0;
        }
        int size(std::uint64_t& bytes) override {
            if (fs_.cut_) return EIO;
            bytes = node().data.size();
            return 0;
        }
        int sync() override {
            if (int e = fs_.change()) return e;
            node().synced = node().data;
            return 0;
        }
        int attributes(FileAttributes& out) override {
            if (fs_.cut_) return EIO;
            out = node().attributes;
            return 0;
        }
        int setAttributes(const FileAttributes& a) override {
            if (int e = fs_.change()) return e;
            node().attributes = a;
            return 0;
        }
        int close() override {
            // The lock is released even when the power is gone and the close reports EIO.
            unlock();
            return fs_.cut_ ? EIO : 0;
        }

      private:
        // Looked up anew on each call, because adding a file can move the inodes in memory.
        Inode& node() { return fs_.inodes_[static_cast<std::size_t>(inode_)]; }
        void unlock() {
            // Makes a second call harmless, so the destructor after close does not lower the
            // shared count twice.
            if (!locked_) return;
            locked_ = false;
            if (lock_ == LockKind::Exclusive) {
                node().exclusive = false;
            } else {
                --node().shared;
            }
        }
        PowerCutFileSystem& fs_;
        int inode_;
        LockKind lock_ = LockKind::Shared;
        bool locked_ = false;
    };

    int change() {
        if (cut_) return EIO;
        // Compares before counting: with cutAt 2, changes 0 and 1 succeed and the third fails
        // without any effect.
        if (changes_++ == cutAt_) {
            cut_ = true;
            return EIO;
        }
        return 0;
    }
    int openOrCreate(const std::string& name, const LockKind* lock, std::unique_ptr<File>& file) {
        if (cut_) return EIO;
        // Only a missing file costs a change. Opening an existing one is not counted.
        if (!names_.count(name)) {
            if (int e = change()) return e;
            inodes_.push_back({});
            names_[name] = static_cast<int>(inodes_.size()) - 1;
        }
        return adopt(names_[name], lock, file);
    }
    int adopt(int inode, const LockKind* lock, std::unique_ptr<File>& file) {
        Inode& n = inodes_[static_cast<std::size_t>(inode)];
        if (lock) {
            // Refuses at once and never waits. An exclusive lock needs the file free of all locks,
            // a shared one only free of an exclusive one, and opening without a lock passes either
            // way.
            if (n.exclusive || (*lock == LockKind::Exclusive && n.shared > 0)) return EWOULDBLOCK;
            if (*lock == LockKind::Exclusive) {
                n.exclusive = true;
            } else {
                ++n.shared;
            }
        }
        // `file` is replaced only on success. What it held before is released here, after the lock
        // test, so a lock held through it still counts against the new one.
        file = std::make_unique<MemoryFile>(*this, inode, lock);
        return 0;
    }

    // Never shrinks, even on remove, so indexes in open files and in both name tables stay valid.
    std::vector<Inode> inodes_;
    std::map<std::string, int> names_, syncedNames_;
    int cutAt_;
    int changes_ = 0;
    bool cut_ = false;
};

}  // namespace marvent::test
