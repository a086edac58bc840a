// The whole-file replace on its own, as a command without a console uses it: the new file beside the real
// one, renamed over it with the old file's mode, and removed on every failure or abandonment.
#include "quizfile/whole_file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/faulty_file_system.h"
#include "tests/support/new_files.h"
#include "tests/support/temp_dir.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

// Drives WholeFileReplace through start, a write to the new file, then commit or abandon, on a
// real directory behind a fault-injecting wrapper. The fixture holds the old file open and locked
// as `old`, which commit needs both for its attributes and to hand over to the new content. Each
// test then looks at the directory itself for what is left: the content under the real name, and
// whether a new file still lies beside it.
class WholeFileReplaceTest : public ::testing::Test {
  protected:
    WholeFileReplaceTest() {
        dir = makeTempDir("marvent-replace");
        real = openWorkingDirectory(dir.string());
        files = std::make_unique<FaultyFileSystem>(*real);
        fs::create_directory(dir / "bank");
        std::ofstream(dir / "bank" / "physics.dat", std::ios::binary) << "old";
        // A mode other than the 0644 that a common umask gives a new file, so that finding 0640
        // after the commit shows it was carried over.
        chmod((dir / "bank" / "physics.dat").c_str(), 0640);
        std::unique_ptr<File> f;
        // Opened through the wrapper, so that a fault armed later for this name also reaches calls
        // made on `old`, as the Attributes case needs.
        EXPECT_EQ(files->openLocked("bank/physics.dat", f), 0);
        old = RecordFile("bank/physics.dat", std::move(f));
    }
    ~WholeFileReplaceTest() override {
        old.drop();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string contents(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A failed ASSERT here returns from this helper only; the calling test goes on.
    void writeNew(WholeFileReplace& r) { ASSERT_EQ(r.file().file().writeAt(0, std::string("new")), 0); }
    // As a caller commits: with the old file's attributes.
    FileFailure commit(WholeFileReplace& r) {
        FileAttributes attributes;
        // This failure comes before commit is called, so its step is filled in here.
        if (int e = old.file().attributes(attributes)) return {e, FileStep::Access};
        return r.commit(attributes, old);
    }

    fs::path dir;
    std::unique_ptr<FileSystem> real;
    std::unique_ptr<FaultyFileSystem> files;
    // Declared last and so destroyed first, before the file systems it was opened through.
    RecordFile old;
};

TEST_F(WholeFileReplaceTest, ACommitPutsTheNewFileInTheRealFilesPlaceWithItsMode) {
    WholeFileReplace r(*files);
    ASSERT_FALSE(r.start("bank/physics.dat"));
    EXPECT_TRUE(r.underWay());
    EXPECT_TRUE(hasNewFile(dir / "bank" / "physics.dat"));
    writeNew(r);
    // The refused second start leaves the first replace intact: the commit below still succeeds
    // with what was written.
    EXPECT_TRUE(r.start("bank/physics.dat").error == EBUSY);  // one at a time
    ASSERT_FALSE(commit(r));
    EXPECT_FALSE(r.underWay());
    EXPECT_EQ(contents("bank/physics.dat"), "new");
    EXPECT_EQ(fs::status(dir / "bank" / "physics.dat").permissions(), fs::perms(0640));
    EXPECT_FALSE(hasNewFile(dir / "bank" / "physics.dat"));
    // `old` is the new file now.
    char buf[3];
    std::size_t got = 0;
    EXPECT_EQ(old.file().readAt(0, buf, got), 0);
    EXPECT_EQ(std::string(buf, got), "new");
    EXPECT_EQ(r.abandon(), 0);  // nothing to abandon
    EXPECT_EQ(files->entries("syncdir"), std::vector<std::string>{"syncdir bank/physics.dat"});
}

TEST_F(WholeFileReplaceTest, AReplaceThatEndsBeforeItsCommitLeavesTheOldFileAndNoNewOne) {
    {
        // Neither committed nor abandoned: leaving the block destroys `r`, and that alone must
        // remove the new file.
        WholeFileReplace r(*files);
        ASSERT_FALSE(r.start("bank/physics.dat"));
        writeNew(r);
    }
    EXPECT_EQ(contents("bank/physics.dat"), "old");
    EXPECT_FALSE(hasNewFile(dir / "bank" / "physics.dat"));
}

TEST_F(WholeFileReplaceTest, AFailedStepIsGivenWithItsKindAndTheNewFileRemovedByAbandon) {
    // One row for each step that can fail, in the order they are reached: Create fails in start,
    // Attributes in the fixture's commit, the rest in the replace's own commit.
    const struct {
        FileOp op;
        const char* name;
        FileStep step;
        bool inPlace;  // the failure came after the rename
    } cases[] = {
        {FileOp::Create, "bank/physics.dat.new", FileStep::Open, false},
        {FileOp::Attributes, "bank/physics.dat", FileStep::Access, false},
        {FileOp::SetAttributes, "bank/physics.dat.new", FileStep::Access, false},
        {FileOp::Sync, "bank/physics.dat.new", FileStep::Access, false},
        {FileOp::Rename, "bank/physics.dat.new", FileStep::Open, false},
        {FileOp::SyncDirectory, "bank/physics.dat", FileStep::Access, true},
    };
    for (const auto& c : cases) {
        // Several rows share a file name, so the operation's number is needed to tell them apart.
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(static_cast<int>(c.op)));
        files->clearFaults();
        files->fail(c.op, c.name, EIO);
        WholeFileReplace r(*files);
        FileFailure failure = r.start("bank/physics.dat");
        // When start itself fails there is no new file to write, and its failure goes straight to
        // the checks.
        if (!failure) {
            writeNew(r);
            failure = commit(r);
        }
        EXPECT_EQ(failure.error, EIO);
        EXPECT_EQ(failure.step, c.step);
        // Abandon must give 0 in every case, including a start that failed and a rename already
        // done.
        EXPECT_EQ(r.abandon(), 0);
        EXPECT_FALSE(hasNewFile(dir / "bank" / "physics.dat"));
        EXPECT_EQ(contents("bank/physics.dat"), c.inPlace ? "new" : "old");
        if (c.inPlace) {
            // Back to the old content for the cases that follow.
            std::ofstream(dir / "bank" / "physics.dat", std::ios::binary) << "old";
        }
    }
}

}  // namespace
}  // namespace marvent::test
