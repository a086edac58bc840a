// The question file and the output files of the commands go through the whole-file replace: a linked
// question file stays a link with the real file replaced, and a failure leaves the old file and no new one.
#include "commands/question_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/output_file.h"
#include "tests/support/command_dir.h"
#include "tests/support/faulty_file_system.h"

namespace marvent::test {
namespace {

// Two records of the right length: a question file as far as its length tells.
const std::string kOld(2 * 640, 'o');

namespace fs = std::filesystem;

// Builds a folder in which QUIZ.DAT is a link to bank/physics.dat and runs the file functions on
// it directly, through a file system that can be told to fail.
class CommandFiles : public ::testing::Test {
  protected:
    CommandFiles() {
        // The wrapper passes calls on to the folder's own file system. It must exist before the
        // context below, which is given *files.
        files = std::make_unique<FaultyFileSystem>(*folder.files);
        fs::create_directory(dir / "bank");
        put("bank/physics.dat", kOld);
        // 0640 differs from the 0644 that a new output file gets, so a replace that lost the old
        // mode would show.
        fs::permissions(dir / "bank" / "physics.dat", fs::perms(0640));
        fs::create_symlink("bank/physics.dat", dir / "QUIZ.DAT");
        contextHolder = std::make_unique<CommandContext>(CommandContext{in, out, err, *files});
    }
    void put(const std::string& name, const std::string& bytes) { folder.write(name, bytes); }
    std::string get(const std::string& name) { return folder.read(name); }
    // Sorted, because a directory iterator promises no order. lexically_relative() works on the
    // text of the path alone, so the link is listed as QUIZ.DAT and not under the name of its
    // target.
    std::vector<std::string> names() {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            found.push_back(e.path().lexically_relative(dir).string());
        std::sort(found.begin(), found.end());
        return found;
    }

    // Members are built in the order of declaration and destroyed in reverse, so the folder has to
    // stand first: dir refers to it and files wraps its file system. The streams likewise come
    // before the context and the diagnostics that use them.
    CommandDir folder{"marvent-commands"};
    const fs::path& dir = folder.path;
    std::unique_ptr<FaultyFileSystem> files;
    std::istringstream in;
    std::ostringstream out, err;
    std::unique_ptr<CommandContext> contextHolder;
    CommandContext& context() { return *contextHolder; }
    Diagnostics diagnostics{err};
};

TEST_F(CommandFiles, ALinkedQuestionFileIsReplacedWhereTheLinkLeads) {
    ExitStatus status;
    auto q = openQuestionFile(context(), diagnostics, "QUIZ.DAT", LockKind::Exclusive, WhenMissing::Refuse,
                              status);
    ASSERT_TRUE(q) << err.str();
    // The path is the one the link holds, relative to the folder; the replace has to work on that
    // name to leave the link alone.
    EXPECT_EQ(q->realPath, "bank/physics.dat");
    EXPECT_EQ(q->bytes, kOld);
    EXPECT_EQ(replaceQuestionFile(context(), diagnostics, *q, "new"), ExitStatus::Done) << err.str();
    EXPECT_EQ(fs::read_symlink(dir / "QUIZ.DAT"), "bank/physics.dat");
    EXPECT_EQ(get("bank/physics.dat"), "new");
    // The mode of the old file is carried over to the new one.
    EXPECT_EQ(fs::status(dir / "bank" / "physics.dat").permissions(), fs::perms(0640));
    EXPECT_EQ(names(), (std::vector<std::string>{"QUIZ.DAT", "bank", "bank/physics.dat"}));
    ASSERT_TRUE(q->file);  // the new file, still held
    std::unique_ptr<File> other;
    // The path now names the new file, so the refusal shows that q holds its exclusive lock on
    // that one and not merely on the file it replaced. The second open reports EWOULDBLOCK at once
    // instead of waiting.
    EXPECT_EQ(files->openExisting("bank/physics.dat", LockKind::Shared, other), EWOULDBLOCK);
}

TEST_F(CommandFiles, AFailedReplaceLeavesTheOldFileAndNoNewOne) {
    // Each of these steps comes before the new file has taken the old one's name, so after a
    // failure in any of them the old bytes must still be there.
    for (FileOp op : {FileOp::Write, FileOp::Sync, FileOp::Rename}) {
        // Without this the fault of the round before would stay set, and the round would not test
        // its own step alone.
        files->clearFaults();
        // The fault is set on the temporary file beside the real one, not on physics.dat itself.
        files->fail(op, "bank/physics.dat.new", ENOSPC);
        ExitStatus status;
        // The file is opened anew each round; the q of the round before has gone out of scope by
        // then, and its exclusive lock with it.
        auto q = openQuestionFile(context(), diagnostics, "QUIZ.DAT", LockKind::Exclusive,
                                  WhenMissing::Refuse, status);
        ASSERT_TRUE(q);
        EXPECT_EQ(replaceQuestionFile(context(), diagnostics, *q, "new"), ExitStatus::FileUnusable);
        EXPECT_EQ(get("bank/physics.dat"), kOld);
        EXPECT_EQ(names(), (std::vector<std::string>{"QUIZ.DAT", "bank", "bank/physics.dat"}));
    }
    // The message names the file as the caller gave it, not by its real path. The stream gathers
    // the output of all three rounds, so this shows that at least one of them reported it.
    EXPECT_NE(err.str().find("QUIZ.DAT: "), std::string::npos) << err.str();
}

TEST_F(CommandFiles, ADanglingLinkIsRefusedAndItsTargetNotCreated) {
    fs::remove(dir / "QUIZ.DAT");
    fs::create_symlink("bank/missing.dat", dir / "QUIZ.DAT");
    ExitStatus status;
    // WhenMissing::Empty accepts a missing question file, yet a link to a missing file must still
    // be refused.
    EXPECT_FALSE(openQuestionFile(context(), diagnostics, "QUIZ.DAT", LockKind::Exclusive, WhenMissing::Empty,
                                  status));
    EXPECT_EQ(status, ExitStatus::FileUnusable);
    EXPECT_EQ(writeOutputFile(context(), diagnostics, "QUIZ.DAT", "x"), ExitStatus::FileUnusable);
    EXPECT_FALSE(fs::exists(dir / "bank" / "missing.dat"));
}

TEST_F(CommandFiles, AnOutputFileIsWrittenWholeAndANewOneGetsTheCommonMode) {
    EXPECT_EQ(writeOutputFile(context(), diagnostics, "out.txt", "first"), ExitStatus::Done);
    EXPECT_EQ(get("out.txt"), "first");
    EXPECT_EQ(fs::status(dir / "out.txt").permissions(), fs::perms(0644));
    // A mode other than that of a new file, so the check after the second write can tell a kept
    // mode from a fresh one.
    fs::permissions(dir / "out.txt", fs::perms(0600));
    EXPECT_EQ(writeOutputFile(context(), diagnostics, "out.txt", "second"), ExitStatus::Done);
    EXPECT_EQ(get("out.txt"), "second");
    EXPECT_EQ(fs::status(dir / "out.txt").permissions(), fs::perms(0600));
    // One sync of the directory for each of the two writes; without it a rename might not survive
    // a crash.
    EXPECT_EQ(files->entries("syncdir"), (std::vector<std::string>{"syncdir out.txt", "syncdir out.txt"}));
}

}  // namespace
}  // namespace marvent::test
