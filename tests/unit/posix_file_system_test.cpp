// The file system of a real directory: creation, zero bytes beyond the end, growth, refusals, replacement.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "quizfile/file_system.h"
#include "tests/support/temp_dir.h"

namespace marvent {
namespace {

namespace fs = std::filesystem;

// Every test runs on a new fixture object, so it starts with its own directory and a FileSystem
// opened on that directory. Tests set up and inspect files through the standard library (put, get,
// fs::) and act through files, so a result is checked independently of the code being tested.
class PosixFileSystemTest : public ::testing::Test {
  protected:
    PosixFileSystemTest() {
        dir = test::makeTempDir("marvent-fs");
        files = openWorkingDirectory(dir.string());
    }
    // The error_code overload keeps a failed cleanup from throwing out of the destructor, which
    // would end the whole test program.
    ~PosixFileSystemTest() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // The temporary stream is destroyed at the end of the statement, so the bytes are written and
    // the file closed before put returns. An existing file is truncated first.
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, just like an empty one, so tests of absence ask
    // fs::exists instead.
    std::string get(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The ASSERT macros need a void function, so a failed open is only recorded here and the
    // caller still receives the pointer.
    std::unique_ptr<File> open(const std::string& name) {
        std::unique_ptr<File> f;
        EXPECT_EQ(files->open(name, f), 0);
        return f;
    }

    fs::path dir;
    std::unique_ptr<FileSystem> files;
};

TEST_F(PosixFileSystemTest, OpenCreatesAMissingFileEmpty) {
    auto f = open("QUIZ.DAT");
    ASSERT_TRUE(f);
    // Starts at a wrong value, so a call that returned 0 without storing a size would be noticed.
    std::uint64_t size = 1;
    EXPECT_EQ(f->size(size), 0);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(fs::is_regular_file(dir / "QUIZ.DAT"));
    EXPECT_EQ(f->close(), 0);
}

TEST_F(PosixFileSystemTest, ReadsStopAtTheEndOfTheFile) {
    put("QUIZ.DAT", std::string(700, 'x'));
    auto f = open("QUIZ.DAT");
    char buf[640];
    std::size_t got = 0;
    // A short read is a success, and the count tells how much came: 700 - 640 = 60 bytes here,
    // then none at 1280. The last read goes back to offset 0, which shows that a read at the end
    // does not affect later ones.
    EXPECT_EQ(f->readAt(640, buf, got), 0);
    EXPECT_EQ(got, 60u);
    EXPECT_EQ(f->readAt(1280, buf, got), 0);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(f->readAt(0, buf, got), 0);
    EXPECT_EQ(got, 640u);
}

TEST_F(PosixFileSystemTest, AWriteBeyondTheEndGrowsTheFileWithZerosBetween) {
    put("QUIZ.DAT", "abc");
    auto f = open("QUIZ.DAT");
    const std::string record(640, 'R');
    // The write starts at 1920 in a file of 3 bytes, so 1917 zero bytes must fill the gap and the
    // file ends at 2560.
    EXPECT_EQ(f->writeAt(3 * 640, record), 0);
    EXPECT_EQ(f->sync(), 0);
    EXPECT_EQ(f->close(), 0);
    EXPECT_EQ(get("QUIZ.DAT"), "abc" + std::string(3 * 640 - 3, '\0') + record);
}

TEST_F(PosixFileSystemTest, RefusesWhatIsNotARegularFile) {
    fs::create_directory(dir / "QUIZ.DAT");
    // A directory and a FIFO are both refused, but with different codes, and neither refusal may
    // leave a File in f.
    ASSERT_EQ(mkfifo((dir / "Q.DAT").c_str(), 0600), 0);
    std::unique_ptr<File> f;
    EXPECT_EQ(files->open("QUIZ.DAT", f), EISDIR);
    EXPECT_EQ(files->open("Q.DAT", f), EINVAL);  // and does not wait for a writer
    EXPECT_FALSE(f);
}

TEST_F(PosixFileSystemTest, AMissingDirectoryFailsEveryOperation) {
    // A missing directory is not reported here: an object still comes back, and each call on it
    // returns the error.
    auto gone = openWorkingDirectory((dir / "missing").string());
    std::unique_ptr<File> f;
    EXPECT_EQ(gone->open("QUIZ.DAT", f), ENOENT);
    EXPECT_EQ(gone->createNew("QUIZ.DAT.new", f), ENOENT);
    EXPECT_EQ(gone->rename("a", "b"), ENOENT);
    EXPECT_EQ(gone->remove("Q.DAT"), ENOENT);
    // The argument is the name of a file, and the directory synchronised is the one that holds it.
    EXPECT_EQ(gone->syncDirectory("QUIZ.DAT"), ENOENT);
}

TEST_F(PosixFileSystemTest, ReplacementKeepsTheModeAndTakesThePlaceOfTheOriginal) {
    put("QUIZ.DAT", "old");
    ASSERT_EQ(chmod((dir / "QUIZ.DAT").c_str(), 0640), 0);
    // Longer than the new content, so any reuse of this file without emptying it would show in the
    // size and in the final bytes.
    put("QUIZ.DAT.new", "leftover of an earlier run");
    auto original = open("QUIZ.DAT");
    std::unique_ptr<File> fresh;
    ASSERT_EQ(files->createNew("QUIZ.DAT.new", fresh), 0);
    FileAttributes a;
    EXPECT_EQ(fresh->attributes(a), 0);
    // The new file is private to its owner until the attributes of the original are copied to it.
    EXPECT_EQ(a.mode, 0600u);
    std::uint64_t size = 1;
    EXPECT_EQ(fresh->size(size), 0);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(fresh->writeAt(0, std::string("new")), 0);
    // The attributes are copied before the rename, so the file never stands under the final name
    // with the narrower mode 0600. The original is still open during the rename; its handle keeps
    // referring to the old file.
    EXPECT_EQ(original->attributes(a), 0);
    EXPECT_EQ(a.mode, 0640u);
    EXPECT_EQ(fresh->setAttributes(a), 0);
    EXPECT_EQ(fresh->close(), 0);
    EXPECT_EQ(files->rename("QUIZ.DAT.new", "QUIZ.DAT"), 0);
    EXPECT_EQ(files->syncDirectory("QUIZ.DAT"), 0);
    EXPECT_EQ(get("QUIZ.DAT"), "new");
    EXPECT_EQ(fs::status(dir / "QUIZ.DAT").permissions(), fs::perms(0640));
    EXPECT_FALSE(fs::exists(dir / "QUIZ.DAT.new"));
    EXPECT_EQ(files->remove("QUIZ.DAT"), 0);
    EXPECT_EQ(files->remove("QUIZ.DAT"), ENOENT);
}

TEST_F(PosixFileSystemTest, ADanglingSymbolicLinkIsRefusedAndItsTargetNotCreated) {
    ASSERT_EQ(symlink("elsewhere/TARGET.DAT", (dir / "QUIZ.DAT").c_str()), 0);
    // This link matters most for creation: its directory exists, so an open that followed it with
    // permission to create would make TARGET.DAT. The first link could not do so, because
    // "elsewhere" is missing.
    ASSERT_EQ(symlink("TARGET.DAT", (dir / "Q.DAT").c_str()), 0);
    std::unique_ptr<File> f;
    EXPECT_EQ(files->open("QUIZ.DAT", f), ELOOP);
    EXPECT_EQ(files->openLocked("QUIZ.DAT", f), ELOOP);
    EXPECT_EQ(files->open("Q.DAT", f), ELOOP);
    EXPECT_FALSE(f);
    EXPECT_FALSE(fs::exists(dir / "TARGET.DAT"));
    // A link to a file that is there is followed.
    put("TARGET.DAT", "linked");
    auto linked = open("Q.DAT");
    char buf[6];
    std::size_t got = 0;
    EXPECT_EQ(linked->readAt(0, buf, got), 0);
    EXPECT_EQ(std::string(buf, got), "linked");
}

// Links of the last name are followed one by one, each from the directory that holds it; what is no link
// (or is missing) is its own real path; a link to nothing, or round in a circle, is ELOOP.
TEST_F(PosixFileSystemTest, ResolveFollowsTheLinksOfANameToTheRealFile) {
    fs::create_directories(dir / "bank" / "old");
    put("bank/physics.dat", "questions");
    fs::create_symlink("physics.dat", dir / "bank" / "current");
    fs::create_symlink("../current", dir / "bank" / "old" / "up");
    fs::create_symlink((dir / "bank" / "physics.dat").string(), dir / "absolute");
    fs::create_symlink("bank/old/up", dir / "QUIZ.DAT");
    fs::create_symlink("nowhere/x.dat", dir / "dangling");
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    // QUIZ.DAT leads to bank/old/up, whose target ../current is taken from bank/old, giving
    // bank/old/../current; that link names physics.dat beside it, giving bank/old/../physics.dat.
    // The ".." is kept as it stands, not folded away. An absolute target replaces the path so far.
    const struct {
        const char* name;
        int error;
        std::string real;
    } cases[] = {
        {"QUIZ.DAT", 0, "bank/old/../physics.dat"},
        {"bank/current", 0, "bank/physics.dat"},
        {"absolute", 0, (dir / "bank" / "physics.dat").string()},
        {"bank/physics.dat", 0, "bank/physics.dat"},
        {"missing.dat", 0, "missing.dat"},
        {"dangling", ELOOP, ""},
        {"loop1", ELOOP, ""},
        {"bank/physics.dat/x", ENOTDIR, ""},
    };
    for (const auto& c : cases) {
        std::string real = "unset";
        EXPECT_EQ(files->resolve(c.name, real), c.error) << c.name;
        if (c.error == 0) {
            EXPECT_EQ(real, c.real) << c.name;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "missing.dat"));  // nothing is created
    std::string real;
    ASSERT_EQ(files->resolve("QUIZ.DAT", real), 0);
    // A resolved name is relative to the same working directory, so it can be passed straight back
    // to open and syncDirectory.
    auto f = open(real);
    char buf[9];
    std::size_t got = 0;
    EXPECT_EQ(f->readAt(0, buf, got), 0);
    EXPECT_EQ(std::string(buf, got), "questions");
    EXPECT_EQ(files->syncDirectory(real), 0);  // of another directory
    EXPECT_EQ(files->syncDirectory("gone/x"), ENOENT);
}

// Whatever bears the name goes, never what it leads to: the new file is a file of its own.
TEST_F(PosixFileSystemTest, CreateNewRemovesALinkOfTheNameAndNotWhatItLeadsTo) {
    put("QUIZ.DAT", "questions");
    put("notes.txt", "notes");
    // QUIZ.DAT and "hard" are two names of one file. Truncating it instead of removing the name
    // would destroy the questions, and the link count would stay 2 rather than become 1.
    fs::create_hard_link(dir / "QUIZ.DAT", dir / "hard");
    fs::create_symlink("QUIZ.DAT", dir / "soft");
    fs::create_symlink("notes.txt", dir / "other");
    fs::create_symlink("nowhere.txt", dir / "dangling");
    fs::create_symlink("self", dir / "self");
    for (const char* name : {"hard", "soft", "other", "dangling", "self"}) {
        std::unique_ptr<File> f;
        ASSERT_EQ(files->createNew(name, f), 0) << name;
        EXPECT_EQ(f->writeAt(0, std::string("scratch")), 0);
        EXPECT_EQ(f->close(), 0);
        // symlink_status looks at the name itself; a check that followed links would also accept a
        // link to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / name))) << name;
        EXPECT_EQ(fs::hard_link_count(dir / name), 1u) << name;
        EXPECT_EQ(fs::status(dir / name).permissions(), fs::perms(0600)) << name;
    }
    EXPECT_EQ(get("QUIZ.DAT"), "questions");
    EXPECT_EQ(get("notes.txt"), "notes");
    EXPECT_FALSE(fs::exists(dir / "nowhere.txt"));
    fs::create_directory(dir / "Q.DAT");
    std::unique_ptr<File> f;
    EXPECT_EQ(files->createNew("Q.DAT", f), EISDIR);  // a directory is not removed
}

// The lock is the other process's while it has the file open (new or renamed into place), and free after.
TEST_F(PosixFileSystemTest, ALockedFileIsRefusedToAnotherProcessUntilItsHolderHasClosedIt) {
    // The ready pipe tells the parent that the child holds both files, and the go pipe tells the
    // child to end. Without this handshake the parent could try the locks before they were taken.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit on every path, so the fixture's destructor does not run there and
    // delete the directory the parent is still using. Its exit codes tell which step failed.
    if (child == 0) {
        std::unique_ptr<File> quiz, fresh;
        if (files->openLocked("QUIZ.DAT", quiz) != 0 || files->createNew("QUIZ.DAT.new", fresh) != 0)
            _exit(10);
        char b = 'r';
        if (write(ready[1], &b, 1) != 1 || read(go[0], &b, 1) != 1) _exit(11);
        _exit(0);
    }
    char b = 0;
    ASSERT_EQ(read(ready[0], &b, 1), 1);
    std::unique_ptr<File> f;
    EXPECT_EQ(files->openLocked("QUIZ.DAT", f), EWOULDBLOCK);
    // The child got this file from createNew, not openLocked, so a newly created file must be
    // locked as well.
    EXPECT_EQ(files->openLocked("QUIZ.DAT.new", f), EWOULDBLOCK);
    EXPECT_FALSE(f);
    ASSERT_EQ(write(go[1], &b, 1), 1);
    int status = 0;
    // Waiting for the child comes before the next attempt, since its files are closed, and the
    // locks released, when it ends.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(files->openLocked("QUIZ.DAT", f), 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

// File modes do not stop root, so the refusals are shown by a child process that runs as "nobody".
TEST_F(PosixFileSystemTest, FileModesRefuseAnUnprivilegedUser) {
    put("QUIZ.DAT", "read only");
    // The file's mode refuses writing, which makes open fail; the directory's mode refuses new and
    // removed names, which makes createNew and remove fail.
    ASSERT_EQ(chmod((dir / "QUIZ.DAT").c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            // The group is changed first, because a process that has given up root may no longer
            // change it. A run that is not root skips this, as the modes already bind it.
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(10);
        }
        auto mine = openWorkingDirectory(dir.string());
        std::unique_ptr<File> f;
        if (mine->open("QUIZ.DAT", f) != EACCES) _exit(11);
        if (mine->createNew("QUIZ.DAT.new", f) != EACCES) _exit(12);
        if (mine->remove("QUIZ.DAT") != EACCES) _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Write permission is restored before the checks on the exit status, so that the destructor
    // can empty the directory even if they fail. Codes 11 to 13 name the operation that was not
    // refused as expected.
    chmod(dir.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace marvent
