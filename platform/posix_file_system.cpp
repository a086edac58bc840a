// The file system of a directory on this machine: files opened with openat on the directory's descriptor
// and read and written with pread and pwrite, so nothing depends on the process's current directory.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/new_files.h"
#include "quizfile/file_system.h"

namespace marvent {

namespace {

// "bank/" of "bank/QUIZ.DAT", "/" of "/QUIZ.DAT", "" of "QUIZ.DAT".
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

class PosixFile : public File {
  public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override {
        unmap();
        if (fd_ >= 0) ::close(fd_);
    }

    int readAt(std::uint64_t offset, std::span<char> out, std::size_t& got) override {
        got = 0;
        while (got < out.size()) {
            const ssize_t n =
                ::pread(fd_, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (n == 0) break;  // the end of the file
            got += static_cast<std::size_t>(n);
        }
        return 0;
    }

    int writeAt(std::uint64_t offset, std::span<const char> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += static_cast<std::size_t>(n);  // a short write is followed by the error, if any
        }
        return 0;
    }

    int size(std::uint64_t& bytes) override {
        struct stat st;
        if (::fstat(fd_, &st) != 0) return errno;
        bytes = static_cast<std::uint64_t>(st.st_size);
        return 0;
    }

    int truncate(std::uint64_t bytes) override {
        while (::ftruncate(fd_, static_cast<off_t>(bytes)) != 0) {
            if (errno != EINTR) return errno;
        }
        return 0;
    }

    int sync() override {
        while (::fsync(fd_) != 0) {
            if (errno != EINTR) return errno;
        }
        return 0;
    }

    int attributes(FileAttributes& out) override {
        struct stat st;
        if (::fstat(fd_, &st) != 0) return errno;
        out = {static_cast<unsigned>(st.st_mode & 07777), static_cast<unsigned>(st.st_uid),
               static_cast<unsigned>(st.st_gid), static_cast<std::int64_t>(st.st_mtime)};
        return 0;
    }

    int setAttributes(const FileAttributes& a) override {
        FileAttributes now;
        if (int e = attributes(now)) return e;
        // The owner and the group apart: one that cannot be given (only a privileged process gives a file
        // away; an owner gives it only to a group of its own) leaves the other to be kept. The caller
        // reads back which were kept.
        if (now.owner != a.owner && ::fchown(fd_, a.owner, static_cast<gid_t>(-1)) != 0 && errno != EPERM)
            return errno;
        if (now.group != a.group && ::fchown(fd_, static_cast<uid_t>(-1), a.group) != 0 && errno != EPERM)
            return errno;
        if (::fchmod(fd_, a.mode) != 0) return errno;
        return 0;
    }

    int map(std::uint64_t size, const char*& bytes) override {
        unmap();
        if (size == 0 || size > SIZE_MAX) return size == 0 ? (bytes = "", 0) : EFBIG;
        void* at = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd_, 0);
        if (at == MAP_FAILED) return errno;
        ::madvise(at, static_cast<std::size_t>(size), MADV_SEQUENTIAL);
        mapped_ = at;
        mappedSize_ = static_cast<std::size_t>(size);
        bytes = static_cast<const char*>(at);
        return 0;
    }

    int close() override {
        unmap();
        const int fd = fd_;
        fd_ = -1;
        // After EINTR the descriptor is gone on this system; retrying could close another file.
        if (::close(fd) != 0 && errno != EINTR) return errno;
        return 0;
    }

  private:
    void unmap() {
        if (mapped_) ::munmap(mapped_, mappedSize_);
        mapped_ = nullptr;
    }

    int fd_;
    void* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
};

// A character device or FIFO written in place: bytes in order, the offset ignored; nothing to sync.
class StreamFile : public File {
  public:
    explicit StreamFile(int fd) : fd_(fd) {}
    ~StreamFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    int readAt(std::uint64_t, std::span<char>, std::size_t& got) override {
        got = 0;
        return EBADF;
    }
    int writeAt(std::uint64_t, std::span<const char> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += static_cast<std::size_t>(n);
        }
        return 0;
    }
    int size(std::uint64_t& bytes) override {
        bytes = 0;
        return 0;
    }
    int sync() override { return 0; }
    int attributes(FileAttributes& out) override {
        out = {};
        return 0;
    }
    int setAttributes(const FileAttributes&) override { return 0; }
    int close() override {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) return errno;
        return 0;
    }

  private:
    int fd_;
};

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Directory;
    if (S_ISCHR(mode)) return FileKind::CharacterDevice;
    if (S_ISBLK(mode)) return FileKind::BlockDevice;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    return FileKind::Socket;
}

// Six characters of [A-Za-z0-9], as mkstemp puts in place of XXXXXX.
std::string randomSuffix() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet: the process and a counter still differ from writer to writer.
        static unsigned counter = 0;
        const unsigned long mix = static_cast<unsigned long>(::getpid()) * 2654435761u + ++counter * 40503u +
                                  static_cast<unsigned long>(::time(nullptr));
        for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(mix >> (i * 5));
    }
    std::string out;
    for (unsigned char b : bytes) out += kChars[b % (sizeof kChars - 1)];
    return out;
}

// Whether `entry` is a new file of a replace of `base`: BASE.new, or BASE.new. and six characters.
bool isNewFileOf(const std::string& entry, const std::string& base) {
    const std::string stem = base + ".new";
    if (entry == stem) return true;
    return entry.size() == stem.size() + 7 && entry.starts_with(stem + ".");
}

class PosixFileSystem : public FileSystem {
  public:
    explicit PosixFileSystem(const std::string& directory) {
        dir_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir_ < 0) dirError_ = errno;
    }
    ~PosixFileSystem() override {
        if (dir_ >= 0) ::close(dir_);
    }

    int open(const std::string& name, std::unique_ptr<File>& file) override {
        if (dirError_) return dirError_;
        int fd = -1;
        if (int e = openOrCreate(name, fd)) return e;
        return adopt(fd, file);
    }

    int openLocked(const std::string& name, std::unique_ptr<File>& file) override {
        return openAndLock(name, LockKind::Exclusive, true, false, file);
    }

    int openExisting(const std::string& name, LockKind kind, std::unique_ptr<File>& file) override {
        return openAndLock(name, kind, false, false, file);
    }

    int openWaiting(const std::string& name, LockKind kind, bool createMissing,
                    std::unique_ptr<File>& file) override {
        return openAndLock(name, kind, createMissing, true, file);
    }

    int createNew(const std::string& name, std::unique_ptr<File>& file) override {
        if (dirError_) return dirError_;
        if (::unlinkat(dir_, name.c_str(), 0) != 0 && errno != ENOENT) return errno;
        const int fd = ::openat(dir_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return errno;
        if (int e = lock(fd)) {
            ::close(fd);
            return e;
        }
        return adopt(fd, file);
    }

    int createTemporary(const std::string& path, std::string& name, std::unique_ptr<File>& file) override {
        if (dirError_) return dirError_;
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = path + ".new." + randomSuffix();
            const int fd =
                ::openat(dir_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                return errno;
            }
            rememberNewFile(dir_, name);
            bool same = false;
            // Another writer's sweep may have taken it between the creation and the lock: a new name then.
            int e = lock(fd);
            if (e == EWOULDBLOCK)
                e = 0;
            else if (e == 0)
                e = namesFile(name, fd, same);
            if (e == 0 && same) return adopt(fd, file);
            forgetNewFile(dir_, name);
            if (e == 0 && !same) {
                ::close(fd);
                continue;
            }
            ::unlinkat(dir_, name.c_str(), 0);
            ::close(fd);
            return e;
        }
        return EEXIST;
    }

    int removeLeftovers(const std::string& path) override {
        if (dirError_) return dirError_;
        const std::string directory = directoryOf(path);
        const std::string base = path.substr(directory.size());
        const int at =
            ::openat(dir_, directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (at < 0) return errno;
        DIR* listing = ::fdopendir(at);
        if (!listing) {
            const int e = errno;
            ::close(at);
            return e;
        }
        while (const dirent* entry = ::readdir(listing)) {
            const std::string n = entry->d_name;
            if (!isNewFileOf(n, base)) continue;
            const int fd = ::openat(at, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;  // not ours to read, or gone: left alone
            struct stat open, named;
            // Removed only while this lock is held, and only the file that still bears the name.
            if (::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                ::fstatat(at, n.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == open.st_dev &&
                named.st_ino == open.st_ino)
                ::unlinkat(at, n.c_str(), 0);
            ::close(fd);
        }
        ::closedir(listing);
        return 0;
    }

    int identify(const std::string& name, FileIdentity& out) override {
        if (dirError_) return dirError_;
        out = {};
        struct stat st;
        if (::fstatat(dir_, name.c_str(), &st, 0) == 0) {
            out.kind = kindOf(st.st_mode);
            out.device = st.st_dev;
            out.inode = st.st_ino;
            return 0;
        }
        if (errno != ENOENT) return errno;
        // Missing, or a link to nothing: the chain of links followed to its end.
        std::string path = name;
        for (int link = 0; link <= kMaxLinks; ++link) {
            if (::fstatat(dir_, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) break;
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(dir_, path.c_str(), target, sizeof target);
            if (n <= 0 || static_cast<std::size_t>(n) == sizeof target) return n < 0 ? errno : ENAMETOOLONG;
            out.name.assign(target, static_cast<std::size_t>(n));
            out.kind = FileKind::DanglingLink;
            path = out.name.front() == '/' ? out.name : directoryOf(path) + out.name;
        }
        if (out.kind == FileKind::DanglingLink) return 0;
        const std::string directory = directoryOf(name);
        if (::fstatat(dir_, directory.empty() ? "." : directory.c_str(), &st, 0) != 0) return errno;
        out.device = st.st_dev;
        out.inode = st.st_ino;
        out.name = name.substr(directory.size());
        return 0;
    }

    int openInPlace(const std::string& name, std::unique_ptr<File>& file) override {
        if (dirError_) return dirError_;
        int fd;
        while ((fd = ::openat(dir_, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)) < 0) {
            if (errno != EINTR) return errno;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
            const int e = errno ? errno : EINVAL;
            ::close(fd);
            return e;
        }
        file = std::make_unique<StreamFile>(fd);
        return 0;
    }

    int lockDirectory(const std::string& name, std::unique_ptr<File>& held) override {
        if (dirError_) return dirError_;
        const int fd = ::openat(dir_, name.empty() ? "." : name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        if (int e = lock(fd)) {
            ::close(fd);
            return e;
        }
        held = std::make_unique<PosixFile>(fd);
        return 0;
    }

    int rename(const std::string& from, const std::string& to) override {
        if (dirError_) return dirError_;
        if (::renameat(dir_, from.c_str(), dir_, to.c_str()) != 0) return errno;
        forgetNewFile(dir_, from);
        return 0;
    }

    int remove(const std::string& name) override {
        if (dirError_) return dirError_;
        if (::unlinkat(dir_, name.c_str(), 0) != 0) return errno;
        forgetNewFile(dir_, name);
        return 0;
    }

    int syncDirectory(const std::string& path) override {
        if (dirError_) return dirError_;
        const std::string directory = directoryOf(path);
        int fd = dir_;
        if (!directory.empty()) {
            fd = ::openat(dir_, directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0 && errno == EACCES) return syncFileSystemOf(path);
            if (fd < 0) return errno;
        }
        int e = 0;
        while (::fsync(fd) != 0) {
            if (errno != EINTR) {
                e = errno;
                break;
            }
        }
        if (fd != dir_) ::close(fd);
        return e;
    }

    int resolve(const std::string& name, std::string& realPath) override {
        if (dirError_) return dirError_;
        std::string path = name;
        for (int link = 0; link <= kMaxLinks; ++link) {
            struct stat st;
            if (::fstatat(dir_, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) return errno;
                if (link > 0) return ELOOP;  // a link to nothing: its target is not created
                realPath = path;             // missing: created where it is named
                return 0;
            }
            if (!S_ISLNK(st.st_mode)) {
                realPath = path;
                return 0;
            }
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(dir_, path.c_str(), target, sizeof target);
            if (n < 0) return errno;
            if (n == 0) return ENOENT;
            if (static_cast<std::size_t>(n) == sizeof target) return ENAMETOOLONG;
            const std::string to(target, static_cast<std::size_t>(n));
            path = to.front() == '/' ? to : directoryOf(path) + to;
        }
        return ELOOP;
    }

    int makeDirectory(const std::string& name) override {
        if (dirError_) return dirError_;
        if (name.empty()) return ENOENT;
        int at = ::openat(dir_, name[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (at < 0) return errno;
        int e = 0;
        for (std::size_t start = 0; start < name.size() && e == 0;) {
            std::size_t end = name.find('/', start);
            if (end == std::string::npos) end = name.size();
            const std::string part = name.substr(start, end - start);
            start = end + 1;
            if (part.empty() || part == ".") continue;
            if (::mkdirat(at, part.c_str(), 0777) == 0) {
                while (::fsync(at) != 0) {
                    if (errno != EINTR) {
                        e = errno;
                        break;
                    }
                }
            } else if (errno != EEXIST) {
                e = errno;
            }
            if (e) break;
            const int next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (next < 0) e = errno;
            ::close(at);
            at = next;
        }
        if (at >= 0) ::close(at);
        return e;
    }

    int createExclusive(const std::string& name, unsigned mode, std::unique_ptr<File>& file) override {
        if (dirError_) return dirError_;
        const int fd = ::openat(dir_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return errno;
        if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) {  // the umask does not decide who may read it
            const int e = errno;
            ::close(fd);
            ::unlinkat(dir_, name.c_str(), 0);
            return e;
        }
        return adopt(fd, file);
    }

    int makeDirectoryWithMode(const std::string& name, unsigned mode) override {
        if (dirError_) return dirError_;
        if (::mkdirat(dir_, name.c_str(), 0700) != 0) return errno;
        if (::fchmodat(dir_, name.c_str(), static_cast<mode_t>(mode), 0) != 0) return errno;
        return 0;
    }

    int removeDirectory(const std::string& name) override {
        if (dirError_) return dirError_;
        return ::unlinkat(dir_, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
    }

    int listDirectory(const std::string& name, std::vector<std::string>& names) override {
        if (dirError_) return dirError_;
        const int fd = ::openat(dir_, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        DIR* d = ::fdopendir(fd);
        if (!d) {
            const int e = errno;
            ::close(fd);
            return e;
        }
        names.clear();
        errno = 0;
        while (const dirent* entry = ::readdir(d)) {
            const std::string n = entry->d_name;
            if (n != "." && n != "..") names.push_back(n);
            errno = 0;
        }
        const int e = errno;
        ::closedir(d);
        return e;
    }

    std::string accountName(unsigned uid) override {
        passwd entry{}, *found = nullptr;
        char buffer[4096];
        if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer, sizeof buffer, &found) == 0 && found)
            return found->pw_name;
        return std::to_string(uid);
    }

  private:
    static constexpr int kAttempts = 16;

    // A directory that may be written but not read (a sitting's drop folder) cannot be opened to be
    // synced: the whole file system that holds `path` is synced instead, which takes its entries along.
    int syncFileSystemOf(const std::string& path) {
        const int fd = ::openat(dir_, path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return EACCES;
        const int e = ::syncfs(fd) == 0 ? 0 : errno;
        ::close(fd);
        return e;
    }

    // Opens `name` (created when missing if asked) and locks it, waiting for the lock or not. A file
    // renamed over the name between the open and the lock is not the one to hold: the lock is taken
    // again on the file the name now stands for.
    int openAndLock(const std::string& name, LockKind kind, bool createMissing, bool wait,
                    std::unique_ptr<File>& file) {
        if (dirError_) return dirError_;
        const int mode = kind == LockKind::Shared ? O_RDONLY : O_RDWR;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            int fd = -1;
            if (createMissing) {
                if (int e = openOrCreate(name, fd)) return e;
            } else if ((fd = ::openat(dir_, name.c_str(), mode | O_CLOEXEC | O_NONBLOCK)) < 0) {
                return errno;
            }
            if (int e = lock(fd, kind == LockKind::Shared ? LOCK_SH : LOCK_EX, wait)) {
                ::close(fd);
                return e;
            }
            bool same = false;
            if (int e = namesFile(name, fd, same)) {
                ::close(fd);
                return e;
            }
            if (same) return adopt(fd, file);
            ::close(fd);
        }
        return EWOULDBLOCK;  // replaced again and again: another program is at work on it
    }
    static constexpr int kMaxLinks = 40;  // as the system follows at most

    // Opens an existing file, or creates a missing one. Non-blocking, so that a FIFO of that name is
    // refused by adopt instead of waiting for a writer. A dangling symbolic link is not followed to create
    // its target somewhere else: it is refused.
    int openOrCreate(const std::string& name, int& fd) const {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            fd = ::openat(dir_, name.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
            if (fd >= 0) return 0;
            if (errno != ENOENT) return errno;
            struct stat st;
            if (::fstatat(dir_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                if (S_ISLNK(st.st_mode)) return ELOOP;
                continue;  // it has appeared meanwhile
            }
            if (errno != ENOENT) return errno;
            // O_EXCL: a name that appeared meanwhile (a link too) is opened again above, never followed.
            fd = ::openat(dir_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666);
            if (fd >= 0) return 0;
            if (errno != EEXIST) return errno;
        }
        return ELOOP;
    }

    static int lock(int fd, int kind = LOCK_EX, bool wait = false) {
        while (::flock(fd, wait ? kind : kind | LOCK_NB) != 0) {
            if (errno != EINTR) return errno;  // EWOULDBLOCK: another program holds it
        }
        return 0;
    }

    // Whether `name` still stands for the open file `fd`.
    int namesFile(const std::string& name, int fd, bool& same) const {
        struct stat open, named;
        if (::fstat(fd, &open) != 0) return errno;
        if (::fstatat(dir_, name.c_str(), &named, 0) != 0) {
            if (errno != ENOENT) return errno;
            same = false;  // renamed away or removed: opened afresh
            return 0;
        }
        same = open.st_dev == named.st_dev && open.st_ino == named.st_ino;
        return 0;
    }

    // Only regular files hold records: a device, FIFO or socket of that name is refused.
    static int adopt(int fd, std::unique_ptr<File>& file) {
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            const int e = errno;
            ::close(fd);
            return e;
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        file = std::make_unique<PosixFile>(fd);
        return 0;
    }

    int dir_ = -1;
    int dirError_ = 0;
};

}  // namespace

std::unique_ptr<FileSystem> openWorkingDirectory(const std::string& directory) {
    return std::make_unique<PosixFileSystem>(directory);
}

}  // namespace marvent
