/*
 * Keeps two views of a set of files: as they stand now and as they would survive a power loss.
 * Handles and directory entries share the nodes that hold the bytes, so a write through a handle
 * shows at once in the current view. A file sync copies a node's bytes into its surviving copy,
 * and a directory sync copies the table of names; new data under a new name survives only after
 * both. Changing operations first ask pass() whether the power is still on.
 */
#include "tests/support/power_loss_file_system.h"

#include <algorithm>
#include <cerrno>

namespace marvent::test {

namespace {

class PowerLossFile : public File {
  public:
    PowerLossFile(PowerLossFileSystem& owner, std::shared_ptr<PowerLossFileSystem::Node> node, bool writable)
        : owner_(owner), node_(std::move(node)), writable_(writable) {}

    int readAt(std::uint64_t offset, std::span<char> out, std::size_t& got) override {
        got = 0;
        if (owner_.dead()) return EIO;
        const std::string& b = node_->bytes;
        if (offset < b.size()) got = std::min<std::size_t>(out.size(), b.size() - offset);
        std::copy_n(b.data() + offset, got, out.data());
        return 0;
    }
    int writeAt(std::uint64_t offset, std::span<const char> bytes) override {
        // This comes before pass(), so a refused write does not count as a point.
        if (!writable_) return EBADF;
        if (!owner_.pass()) return EIO;
        std::string& b = node_->bytes;
        // A gap behind the old end is filled with zero bytes: 3 bytes written at offset 5 of a
        // 2-byte file make it 8 bytes long, with zeros at 2 to 4.
        if (b.size() < offset + bytes.size()) b.resize(offset + bytes.size(), '\0');
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
        return 0;
    }
    int size(std::uint64_t& bytes) override {
        if (owner_.dead()) return EIO;
        bytes = node_->bytes.size();
        return 0;
    }
    int sync() override {
        if (!owner_.pass()) return EIO;
        node_->synced = node_->bytes;
        return 0;
    }
    int attributes(FileAttributes& out) override {
        if (owner_.dead()) return EIO;
        out = node_->attributes;
        return 0;
    }
    int setAttributes(const FileAttributes& a) override {
        if (!owner_.pass()) return EIO;
        node_->attributes = a;
        return 0;
    }
    int close() override { return owner_.dead() ? EIO : 0; }

  private:
    PowerLossFileSystem& owner_;
    std::shared_ptr<PowerLossFileSystem::Node> node_;
    bool writable_;
};

}  // namespace

void PowerLossFileSystem::put(const std::string& name, const std::string& bytes) {
    auto node = std::make_shared<Node>();
    node->bytes = node->synced = bytes;
    // Both tables hold the same node, so a later sync of the file reaches durable() without
    // another directory sync.
    entries_[name] = syncedEntries_[name] = node;
}

bool PowerLossFileSystem::pass() {
    if (dead_) return false;
    // With a cut of 3, two calls succeed and the third turns the power off; the count then stays
    // at 3. A cut of 0 is never met, as the count is already 1 at the first comparison.
    if (++points_ == cut_) dead_ = true;
    return !dead_;
}

PowerLossFileSystem::Files PowerLossFileSystem::durable() const {
    Files files;
    // A file created since the last directory sync is missing here, and a renamed one still has
    // its old name.
    for (const auto& [name, node] : syncedEntries_) files[name] = node->synced;
    return files;
}

PowerLossFileSystem::Files PowerLossFileSystem::current() const {
    Files files;
    for (const auto& [name, node] : entries_) files[name] = node->bytes;
    return files;
}

int PowerLossFileSystem::openNode(const std::string& name, bool create, bool writable,
                                  std::unique_ptr<File>& file) {
    if (dead_) return EIO;
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        if (!create) return ENOENT;
        // Only creating the file is a point; opening one that exists changes nothing and is not
        // counted.
        if (!pass()) return EIO;
        it = entries_.emplace(name, std::make_shared<Node>()).first;
    }
    file = std::make_unique<PowerLossFile>(*this, it->second, writable);
    return 0;
}

int PowerLossFileSystem::open(const std::string& name, std::unique_ptr<File>& file) {
    return openNode(name, true, true, file);
}

int PowerLossFileSystem::openLocked(const std::string& name, std::unique_ptr<File>& file) {
    return openNode(name, true, true, file);
}

int PowerLossFileSystem::openExisting(const std::string& name, LockKind lock, std::unique_ptr<File>& file) {
    // Without the exclusive lock the handle is read-only, and writeAt answers EBADF.
    return openNode(name, false, lock == LockKind::Exclusive, file);
}

int PowerLossFileSystem::createNew(const std::string& name, std::unique_ptr<File>& file) {
    if (!pass()) return EIO;
    auto node = std::make_shared<Node>();
    node->attributes.mode = 0600;
    entries_[name] = node;
    file = std::make_unique<PowerLossFile>(*this, node, true);
    return 0;
}

int PowerLossFileSystem::rename(const std::string& from, const std::string& to) {
    if (dead_) return EIO;
    auto it = entries_.find(from);
    if (it == entries_.end()) return ENOENT;
    if (!pass()) return EIO;
    // The node is held on its own because erase ends the iterator. A file already under the new
    // name loses its entry, but handles open on it keep its node.
    auto node = it->second;
    entries_.erase(it);
    entries_[to] = node;
    return 0;
}

int PowerLossFileSystem::remove(const std::string& name) {
    if (dead_) return EIO;
    if (!entries_.count(name)) return ENOENT;
    if (!pass()) return EIO;
    entries_.erase(name);
    return 0;
}

int PowerLossFileSystem::resolve(const std::string& name, std::string& realPath) {
    if (dead_) return EIO;
    realPath = name;
    return 0;
}

int PowerLossFileSystem::syncDirectory(const std::string&) {
    if (!pass()) return EIO;
    // This copies pointers, not bytes: a new file whose contents were never synced survives as an
    // empty file.
    syncedEntries_ = entries_;
    return 0;
}

}  // namespace marvent::test
