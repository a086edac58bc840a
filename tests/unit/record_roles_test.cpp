// Where the list of a damaged file really ends, which records are questions, and the repair's bytes at the
// limits of the format.
#include "quiz/record_roles.h"

#include <gtest/gtest.h>

#include "quiz/file_findings.h"
#include "quiz/file_repair.h"
#include "tests/support/quiz_files.h"

namespace marvent::test {
namespace {

// The roles of records 2 to the list's end: Q a question, S a stray end record, N a record with no text.
std::string rolesOf(const FileRecords& f) {
    std::string out;
    for (RecordRole r : f.roles)
        out += r == RecordRole::Question ? 'Q' : r == RecordRole::StrayEnd ? 'S' : 'N';
    return out;
}

TEST(FileRecords, TheListAndItsEnd) {
    const std::string q = question(1), stray = endRecord(0), none(kRecordSize, '\0');
    const std::string hidden = withLine1(q, "0 apples");
    struct Case {
        const char* name;
        std::string file;
        bool sound;
        int listEnd;
        const char* roles;
    };
    const Case cases[] = {
        {"sound", headerRecord(4) + q + q + stray, true, 4, "QQ"},
        {"strays and hidden inside", headerRecord(6) + q + stray + hidden + q + stray, true, 6, "QSQQ"},
        {"names record 0: the first stray", headerRecord(0) + q + hidden + stray + q, false, 4, "QQ"},
        {"names itself", headerRecord(1) + q + stray, false, 3, "Q"},
        {"names a question: on to a stray", headerRecord(3) + q + q + none + q + stray, false, 6, "QQNQ"},
        {"names a question: no stray at all", headerRecord(2) + q + none, false, 4, "QN"},
        {"beyond the file, ending in a stray", headerRecord(20) + q + stray + q + stray, false, 5, "QSQ"},
        {"beyond the file, cut short", headerRecord(20) + q + stray + q + q.substr(0, 100), false, 6, "QSQQ"},
        {"a file shorter than its header", std::string(100, ' '), false, 2, ""},
        {"empty", "", false, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRecords f = classifyRecords(c.file);
        EXPECT_EQ(f.headerSound, c.sound);
        EXPECT_EQ(f.listEnd, c.listEnd);
        EXPECT_EQ(rolesOf(f), c.roles);
    }
}

TEST(FileRecords, NoListRunsBehindRecord32767) {
    // No end record at all and more records than a list can have: the list stops at record 32767, and
    // the repair writes the end record there and keeps the records from it on behind.
    std::string file = headerRecord(0);
    for (int n = 1; n <= 32769; ++n) file += question(n % 30000 + 1);
    const FileRecords f = classifyRecords(file);
    EXPECT_EQ(f.listEnd, 32767);
    EXPECT_EQ(f.questions.size(), 32765u);
    const FileCheck c = checkFile(f);
    EXPECT_EQ(c.questions, 32765);
    const RepairPlan plan = planRepair(f);
    ASSERT_TRUE(plan.changed);
    ASSERT_EQ(plan.bytes.size(), file.size() + kRecordSize);
    EXPECT_EQ(plan.bytes.substr(0, 32766u * kRecordSize).substr(kRecordSize),
              file.substr(kRecordSize, 32765u * kRecordSize));
    EXPECT_EQ(plan.bytes[32766u * kRecordSize], '0');
    EXPECT_EQ(plan.bytes.substr(32767u * kRecordSize), file.substr(32766u * kRecordSize));
    const FileCheck after = checkFile(plan.bytes);
    EXPECT_EQ(after.count(Severity::Error), 0);
    EXPECT_EQ(after.findings.front().code, finding::kPrintLimit);
}

}  // namespace
}  // namespace marvent::test
