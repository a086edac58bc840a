// The one whole-file read: the bytes, the lock kept or let go, and the first of several failures kept.
#include "quizfile/whole_file_read.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_dir.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

// Checks readWholeFile against a nine-byte file in a temporary directory made afresh for each
// test. The reads under test go mostly through the fault-injecting wrapper, which records calls
// and fails those armed. The lock probe goes to the real file system beneath it, so probing
// neither trips a fault nor adds to the record.
class WholeFileReadTest : public ::testing::Test {
  protected:
    WholeFileReadTest()
        : dir(makeTempDir("marvent-read")), real(openWorkingDirectory(dir.string())), files(*real) {
        std::ofstream(dir / "in.txt", std::ios::binary) << "all of it";
    }
    ~WholeFileReadTest() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Whether another program could take the exclusive lock now.
    bool lockFree() {
        // The probe's own lock goes with `other` on return, so a successful probe does not block
        // the next open.
        std::unique_ptr<File> other;
        return real->openExisting("in.txt", LockKind::Exclusive, other) == 0;
    }

    // Declaration order matters: `real` is opened on `dir`, and `files` wraps `*real`, so each
    // must be built before the next.
    fs::path dir;
    std::unique_ptr<FileSystem> real;
    FaultyFileSystem files;
};

TEST_F(WholeFileReadTest, ReadsTheWholeFileAndLetsItGoUnlessKept) {
    WholeFile read;
    ASSERT_EQ(readWholeFile(files, "in.txt", {}, read), 0);
    EXPECT_EQ(read.bytes, "all of it");
    EXPECT_EQ(read.file, nullptr);
    EXPECT_EQ(files.entries("close"), std::vector<std::string>{"close in.txt"});
    EXPECT_TRUE(lockFree());

    WholeFile kept;
    ASSERT_EQ(readWholeFile(files, "in.txt", {.lock = LockKind::Exclusive, .keepOpen = true}, kept), 0);
    EXPECT_EQ(kept.view(), "all of it");
    ASSERT_NE(kept.file, nullptr);
    EXPECT_FALSE(lockFree());
    WholeFile refused;
    // Even a read with default options is turned away while `kept` holds the exclusive lock, at
    // once and without waiting.
    EXPECT_EQ(readWholeFile(*real, "in.txt", {}, refused), EWOULDBLOCK);
}

TEST_F(WholeFileReadTest, TheFirstFailureIsKeptAndTheFileClosed) {
    struct Case {
        std::vector<std::pair<FileOp, int>> faults;
        bool keepOpen;  // asked for; a failure lets the file go all the same
        int expected;
    };
    // A failing close counts only when nothing failed before it: alone it gives ENOSPC, after a
    // failed read or size it leaves EIO standing.
    for (const Case& c : {Case{{{FileOp::Close, ENOSPC}}, false, ENOSPC},
                          Case{{{FileOp::Read, EIO}, {FileOp::Close, ENOSPC}}, true, EIO},
                          Case{{{FileOp::Size, EIO}, {FileOp::Close, ENOSPC}}, true, EIO}}) {
        files.clearFaults();
        for (const auto& [op, error] : c.faults) files.fail(op, "in.txt", error);
        WholeFile read;
        EXPECT_EQ(readWholeFile(files, "in.txt", {.keepOpen = c.keepOpen}, read), c.expected);
        EXPECT_EQ(read.file, nullptr);
        EXPECT_TRUE(lockFree());
    }
    WholeFile missing;
    EXPECT_EQ(readWholeFile(files, "none.txt", {}, missing), ENOENT);
    EXPECT_FALSE(fs::exists(dir / "none.txt"));
}

TEST_F(WholeFileReadTest, AFileLongerThanTheLimitIsNotRead) {
    WholeFile read;
    // The file is 9 bytes long: a limit of 8 refuses it before any read, a limit of 9 still lets
    // it through.
    EXPECT_EQ(readWholeFile(files, "in.txt", {.limit = 8}, read), EFBIG);
    EXPECT_TRUE(files.entries("read").empty());
    EXPECT_EQ(readWholeFile(files, "in.txt", {.limit = 9}, read), 0);
}

}  // namespace
}  // namespace marvent::test
