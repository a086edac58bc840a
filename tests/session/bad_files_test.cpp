// Damaged and unusual question files through every action, from the menu: each action does what it does
// on such a file and comes back to the menu, with no record changed that it was not asked to change, no
// crash or endless loop, and no control byte from the file on the terminal or the printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "platform/printer_destination.h"
#include "platform/renderer.h"
#include "quizfile/record_layout.h"
#include "tests/support/menu.h"
#include "tests/support/session.h"
#include "tests/support/vt_model.h"

namespace marvent::test {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

TestQuestion question(int n) {
    return {{"QUESTION " + std::to_string(n), "CHOICE A", "CHOICE B"},
            static_cast<char>('A' + n % 5),
            static_cast<std::int16_t>(n),
            "R" + std::to_string(n),
            static_cast<char>('a' + n % 5)};
}
// Questions 1 to 3, the end record at 5, and a header naming `named`.
std::string threeQuestions(std::int16_t named = 5, std::int16_t gradeCount = 0,
                           const std::string& name = "") {
    return quizFile({question(1), question(2), question(3)},
                    {.named = named, .gradeCount = gradeCount, .studentName = name, .gradeValue = 9});
}

// Two questions whose fields hold every byte value: question 1 has 0 to 255 over lines 1 to 4, question 2
// the same backwards; line 5 holds a CR LF pair and escape sequences, the short fields control bytes. The
// header's name and text hold control bytes too, and a grade record is present.
std::string everyByteFile() {
    const auto record = [](bool backwards) {
        std::string all;
        for (int i = 0; i < 256; ++i) all += static_cast<char>(backwards ? 255 - i : i);
        WorkingSet w;
        for (int k = 1; k <= 4; ++k)
            w.line(k) = all.substr(static_cast<std::size_t>(k - 1) * kLineWidth, kLineWidth);
        w.line5 = "LINE\r\nFIVE\x1b[2J\x1b"s + "c\x1b]0;T\x07\x0c\x08";
        w.answer = "\x07";
        w.reference = "\x1b\r\n";
        w.masterNumber = "\r\n\t";
        w.studentAnswer = "\x0c";
        RecordBuffer r{};
        encodeRecord(w, r);
        return bytesOf(r);
    };
    return headerRecord(4, 1, "NAME\x1b[31m\r\n\x07\0X"s, 3, "\x1b\r\n\0\xff"s) + record(false) +
           record(true) + endOfListRecord(4);
}
// The same file with every byte below 32 of the question lines made a dot: it prints on as many lines.
std::string everyByteTwin() {
    std::string f = everyByteFile();
    for (int n = 2; n <= 3; ++n)
        for (std::size_t i = 0; i < 8 * kLineWidth; ++i) {
            char& ch = f[static_cast<std::size_t>(n - 1) * kRecordSize + i];
            if (static_cast<unsigned char>(ch) < 32) ch = '.';
        }
    return f;
}

std::string thousandsWithoutEnd() {
    std::vector<TestQuestion> qs;
    for (int n = 1; n <= 3000; ++n) qs.push_back(question(n));
    return quizFile(qs, {.withEnd = false});
}

// What each action does on a file.
struct Expected {
    int appendAt;   // the record that an appended question goes to
    bool editable;  // question 1 opens for the edit (else the file-length report)
    int browsed;    // record screens from question 1 up to the last-record message; -1 the file-length report
    int printed;    // questions on the printed test
    int resetEnd;   // the record where the reset writes the end record that the header then names; -1 none
    int sorted;     // question records that the sort puts in a new order, from record 2
};

struct BadFile {
    std::string name;
    std::string bytes;
    Expected expected;
};

std::vector<BadFile> badFiles() {
    return {
        {"empty", "", {2, false, -1, 0, -1, 0}},
        {"700 bytes", headerRecord(2) + questionRecord(question(1)).substr(0, 60), {3, false, -1, 1, 3, 0}},
        {"header naming 0", threeQuestions(0), {5, false, -1, 3, -1, 0}},
        {"header naming -5", threeQuestions(-5), {5, false, -1, 3, -1, 0}},
        {"header naming 1", threeQuestions(1), {5, false, -1, 3, 5, 0}},
        {"header naming 2", threeQuestions(2), {5, false, -1, 3, 5, 0}},
        {"header naming 32767", threeQuestions(32767), {5, true, 3, 3, 5, 3}},
        {"header naming a record beyond the end", threeQuestions(9), {5, true, 3, 3, 5, 3}},
        {"named end record holding a question", threeQuestions(3), {5, true, 3, 3, 5, 3}},
        {"3000 records, no end record", thousandsWithoutEnd(), {3002, false, -1, 200, -1, 0}},
        {"every byte value in the fields", everyByteFile(), {4, true, 2, 2, 4, 2}},
        {"gradeCount -1", threeQuestions(5, -1, "MINUS ONE"), {5, true, 3, 3, 5, 3}},
        {"gradeCount 32767", threeQuestions(5, 32767, "MAXIMUM"), {5, true, 3, 3, 5, 3}},
    };
}

enum class Act { Append, Edit, Browse, Reset, Print, Sort };
const char* nameOf(Act a) {
    switch (a) {
        case Act::Append: return "append";
        case Act::Edit: return "edit";
        case Act::Browse: return "browse";
        case Act::Reset: return "reset";
        case Act::Print: return "print";
        case Act::Sort: return "sort";
    }
    return "?";
}
MenuItem menuItem(Act a) {
    switch (a) {
        case Act::Append: return MenuItem::Append;
        case Act::Edit:
        case Act::Browse: return MenuItem::Review;
        case Act::Reset: return MenuItem::ZeroGrades;
        case Act::Print: return MenuItem::Print;
        case Act::Sort: return MenuItem::Sort;
    }
    return MenuItem::End;
}

// What a session of one action showed.
struct Observed {
    int steps = 0;
    bool overCap = false;
    bool backInMenu = false;
    int entryQuestion = 0;  // the number on the first entry screen of the append
    bool asked = false;     // the edit prompt has been answered once
    bool changed = false;   // the edit has changed line 2
    bool questionScreen = false;
    int recordScreens = 0;
    bool studentShown = false;
    bool lastRecordMessage = false;
    bool lengthReport = false;
    std::string terminalProblem;  // the first difference between the terminal and the screen model
};

constexpr int kStepCap = 60;

bool rowHas(const Session& s, int row, const std::string& text) {
    return s.row(row).find(text) != std::string::npos;
}
// Answers the screen the action shows, then comes back at the next wait; stops at the menu or a report.
void drive(Session& s, Act act, Observed& o) {
    if (++o.steps > kStepCap) {
        o.overCap = true;
        return;
    }
    if (!s.program().console.lastReport.empty()) return;
    if (showsMainMenu(s)) {
        o.backInMenu = true;
        return;
    }
    const std::string cursorRow = s.row(s.screen().cursorRow());
    if (rowHas(s, 25, "PRESS F5 & ENTER FOR OOPS!")) {  // the entry screen, at line 1
        if (o.entryQuestion == 0) {
            o.entryQuestion = std::stoi(s.text(1, 47, 8));
            s.line("NEW QUESTION").type(std::string(7, '\r')).line("a");
        } else {
            s.line("");
        }
    } else if (rowHas(s, 22, "EDIT WHICH FIELD (1-9), RETURN TO ESCAPE")) {
        o.questionScreen = true;
        if (!o.changed)
            s.type("2").line("CHANGED");
        else
            s.key(kEnter);
        o.changed = true;
    } else if (rowHas(s, 22, "PRESS RETURN FOR NEXT RECORD, 0 TO ESCAPE")) {
        ++o.recordScreens;
        o.studentShown = o.studentShown || rowHas(s, 7, "STUDENT NAME ");
        s.key(o.recordScreens >= 5 ? Key::character('0') : kEnter);
    } else if (cursorRow.find("START BROWSE AT QUESTION #") != std::string::npos) {
        s.line("");
    } else if (cursorRow.find("EDIT: (QUESTION #") != std::string::npos) {
        o.lastRecordMessage =
            o.lastRecordMessage || rowHas(s, 8, "SORRY, THAT IS THE LAST RECORD, TRY ANOTHER ?");
        if (!o.asked)
            s.line(act == Act::Browse ? "b" : "1");
        else
            s.line("");
        o.asked = true;
    } else if (rowHas(s, 18, "ENTER TEST SUBJECT BETWEEN | MARKS")) {
        s.line("BAD FILES");
    } else if (rowHas(s, 12, "POSITION PRINTER PAPER AT TOP OF PAGE AND PRESS ANY KEY")) {
        s.key(Key::character(' '));
    } else {
        ADD_FAILURE() << nameOf(act) << ": a screen the driver does not know" << s.dump();
        return;
    }
    s.then([act, &o](Session& s) { drive(s, act, o); });
}

// The terminal follows every present: what it shows, cell by cell, is the model's glyphs.
void watchTerminal(Session& s, Observed& o, Renderer& renderer, VtModel& vt) {
    s.display.onPresent = [&](const Screen& screen) {
        std::string out;
        const Frame frame = Frame::of(screen);
        renderer.render(frame, out);
        vt.feed(out);
        if (o.lengthReport == false &&
            screen.rowText(10).find("YOU HAVE EXCEEDED THE CURRENT QUIZ FILE LENGTH") != std::string::npos)
            o.lengthReport = true;
        if (!o.terminalProblem.empty()) return;
        if (!vt.problems.empty()) o.terminalProblem = vt.problems.front();
        for (int r = 1; r <= kRows && o.terminalProblem.empty(); ++r)
            for (int c = 1; c <= kColumns; ++c)
                if (vt.at(r, c).ch != cp437ToUnicode(frame.at(r, c).ch)) {
                    o.terminalProblem = "cell " + std::to_string(r) + "," + std::to_string(c);
                    break;
                }
    };
}

struct Outcome {
    int status = 0;
    std::string lastReport;
    std::string after;
    std::string printer;  // the printer stream as a text file receives it
    std::vector<std::string> otherFiles;
    Observed seen;
};

Outcome runAction(const std::string& bytes, Act act) {
    Outcome out;
    Session s;
    s.writeFile("QUIZ.DAT", bytes);
    // The printer stream also goes to the real destination of a text file, beside the session's directory.
    const fs::path printed = s.dir().string() + ".txt";
    PrinterDestination destination(printed.string());
    s.printer.copyTo = &destination;
    Renderer renderer;
    VtModel vt(kRows, kColumns);
    watchTerminal(s, out.seen, renderer, vt);
    startAndChoose(s, menuItem(act)).then([act, &out](Session& s) { drive(s, act, out.seen); });
    out.status = s.run();
    out.lastReport = s.program().console.lastReport;
    out.after = s.readFile("QUIZ.DAT");
    for (const auto& entry : fs::directory_iterator(s.dir()))
        if (entry.path().filename() != "QUIZ.DAT") out.otherFiles.push_back(entry.path().filename().string());
    std::ifstream in(printed, std::ios::binary);
    out.printer = std::string(std::istreambuf_iterator<char>(in), {});
    fs::remove(printed);
    return out;
}

// The records that differ between the two files, zeros standing for what a file lacks.
std::set<int> changedRecords(const std::string& before, const std::string& after) {
    std::set<int> changed;
    for (int n = 1; n <= std::max(recordsIn(before), recordsIn(after)); ++n)
        if (recordAt(before, n) != recordAt(after, n)) changed.insert(n);
    return changed;
}

// Equal records, or where they first differ.
testing::AssertionResult sameRecord(const std::string& got, const std::string& want) {
    const auto at = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    if (at.first == got.end() && at.second == want.end()) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "the records differ from byte " << (at.first - got.begin()) << " on";
}

bool within(const std::set<int>& changed, const std::set<int>& allowed) {
    return std::includes(allowed.begin(), allowed.end(), changed.begin(), changed.end());
}

// Every byte below 32 of a printout is part of a CR LF line end, but the one form feed before the key.
bool onlyLineEnds(const std::string& text) {
    int formFeeds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (b == '\f' && ++formFeeds == 1 && text.compare(i + 1, 8, "QUESTION") == 0) continue;
        if (b < 32 || b == 127) return false;
    }
    return true;
}
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}
// Question number lines of the printed test (" #" and the number).
int printedQuestions(const std::string& text) {
    int n = 0;
    for (const std::string& l : linesOf(text))
        if (l.size() > 3 && l.starts_with(" # ") && l[3] >= '1' && l[3] <= '9') ++n;
    return n;
}

// The grade record is cleared, the rest of the header as it was: endRecord `named`, headerText as before.
void expectClearedHeader(const std::string& before, const std::string& after, int named,
                         const std::string& what) {
    const HeaderValues old = decodeHeader(bufferOf(recordAt(before, 1)));
    const HeaderValues now = decodeHeader(bufferOf(recordAt(after, 1)));
    EXPECT_EQ(now.endRecord, named) << what;
    EXPECT_EQ(now.gradeCount, 0) << what;
    EXPECT_EQ(now.gradeValue, 0) << what;
    EXPECT_EQ(now.studentName, std::string(kStudentNameWidth, ' ')) << what;
    EXPECT_EQ(now.headerText, old.headerText) << what;
}

void checkAppend(const BadFile& f, const Outcome& out, const std::string& what) {
    const int at = f.expected.appendAt;
    EXPECT_EQ(out.seen.entryQuestion, at - 1) << what;
    EXPECT_TRUE(within(changedRecords(f.bytes, out.after), {1, at, at + 1})) << what;
    // The new question keeps the reference and the student's answer of the record found at the start.
    WorkingSet w = decodeRecord(bufferOf(recordAt(f.bytes, at)));
    w.line1 = "NEW QUESTION";
    for (int k = 2; k <= 8; ++k) w.line(k) = "";
    w.answer = "A";
    w.masterNumber = encodeTwoByte(static_cast<std::int16_t>(at - 1));
    RecordBuffer q{};
    encodeRecord(w, q);
    EXPECT_TRUE(sameRecord(recordAt(out.after, at), bytesOf(q))) << what;
    w.line1 = "0";
    RecordBuffer end{};
    encodeEndRecord(w, static_cast<std::int16_t>(at + 2), end);
    EXPECT_TRUE(sameRecord(recordAt(out.after, at + 1), bytesOf(end))) << what;
    expectClearedHeader(f.bytes, out.after, at + 1, what);
}

void checkEdit(const BadFile& f, const Outcome& out, const std::string& what) {
    EXPECT_EQ(out.seen.questionScreen, f.expected.editable) << what;
    EXPECT_EQ(out.seen.lengthReport, !f.expected.editable) << what;
    if (!f.expected.editable) {
        EXPECT_TRUE(out.after == f.bytes) << what;
        return;
    }
    EXPECT_EQ(changedRecords(f.bytes, out.after), std::set<int>{2}) << what;
    RecordBuffer r = bufferOf(recordAt(f.bytes, 2));
    writeText(r, 2, "CHANGED");
    EXPECT_TRUE(sameRecord(recordAt(out.after, 2), bytesOf(r))) << what;
}

void checkBrowse(const BadFile& f, const Outcome& out, const std::string& what) {
    EXPECT_TRUE(out.after == f.bytes) << what;
    if (f.expected.browsed < 0) {
        EXPECT_TRUE(out.seen.lengthReport) << what;
        EXPECT_EQ(out.seen.recordScreens, 0) << what;
        return;
    }
    EXPECT_EQ(out.seen.recordScreens, f.expected.browsed) << what;
    EXPECT_TRUE(out.seen.lastRecordMessage) << what;
    const bool graded = hasGradeRecord(decodeHeader(bufferOf(recordAt(f.bytes, 1))).gradeCount);
    EXPECT_EQ(out.seen.studentShown, graded) << what;
}

void checkReset(const BadFile& f, const Outcome& out, const std::string& what) {
    const int end = f.expected.resetEnd;
    if (end < 0) {
        EXPECT_TRUE(out.after == f.bytes) << what;
        return;
    }
    EXPECT_TRUE(within(changedRecords(f.bytes, out.after), {1, end})) << what;
    expectClearedHeader(f.bytes, out.after, end, what);
    EXPECT_EQ(recordAt(out.after, end).substr(0, kLineWidth), "0" + std::string(78, ' ')) << what;
    // The name that was cleared is nowhere in the file.
    const std::string name = decodeHeader(bufferOf(recordAt(f.bytes, 1))).studentName;
    const std::string word = name.substr(0, name.find_first_of(" \x1b"s));
    if (!word.empty() && word.find('\0') == std::string::npos) {
        EXPECT_EQ(out.after.find(word), std::string::npos) << what;
    }
}

void checkPrint(const BadFile& f, const Outcome& out, const std::string& what) {
    EXPECT_TRUE(out.after == f.bytes) << what;
    EXPECT_EQ(printedQuestions(out.printer), f.expected.printed) << what;
}

// The first `count` question records are the same records as before, each once, in any order; no other
// record changed.
void checkSort(const BadFile& f, const Outcome& out, const std::string& what) {
    const int count = f.expected.sorted;
    std::set<int> moved;
    for (int n = 2; n < 2 + count; ++n) moved.insert(n);
    EXPECT_TRUE(within(changedRecords(f.bytes, out.after), moved)) << what;
    std::multiset<std::string> before, after;
    for (int n : moved) {
        before.insert(recordAt(f.bytes, n));
        after.insert(recordAt(out.after, n));
    }
    EXPECT_TRUE(before == after) << what;
    EXPECT_EQ(out.after.size(), f.bytes.size()) << what;
}

TEST(BadFiles, EveryActionOnEveryBadFileEndsAsItShouldAndChangesOnlyWhatItWasAskedTo) {
    int runs = 0;
    for (const BadFile& f : badFiles()) {
        for (Act act : {Act::Append, Act::Edit, Act::Browse, Act::Reset, Act::Print, Act::Sort}) {
            const std::string what = f.name + ", " + nameOf(act);
            const Outcome out = runAction(f.bytes, act);
            ++runs;
            EXPECT_EQ(out.status, Session::kWaiting) << what;
            EXPECT_EQ(out.lastReport, "") << what;
            EXPECT_TRUE(out.seen.backInMenu) << what;
            EXPECT_FALSE(out.seen.overCap) << what;
            EXPECT_EQ(out.seen.terminalProblem, "") << what;
            EXPECT_TRUE(onlyLineEnds(out.printer)) << what;
            EXPECT_EQ(out.otherFiles, std::vector<std::string>{}) << what;
            switch (act) {
                case Act::Append: checkAppend(f, out, what); break;
                case Act::Edit: checkEdit(f, out, what); break;
                case Act::Browse: checkBrowse(f, out, what); break;
                case Act::Reset: checkReset(f, out, what); break;
                case Act::Print: checkPrint(f, out, what); break;
                case Act::Sort: checkSort(f, out, what); break;
            }
        }
    }
    RecordProperty("sessions", runs);
}

// Control bytes of the question lines are printed as their glyphs: the printout has the same lines as
// that of the same file with dots in their place, and a CR LF pair of a line is not a line end.
TEST(BadFiles, ControlBytesOfTheQuestionsNeitherEndNorAddPrintedLines) {
    const Outcome withControls = runAction(everyByteFile(), Act::Print);
    const Outcome withDots = runAction(everyByteTwin(), Act::Print);
    ASSERT_FALSE(withControls.printer.empty());
    EXPECT_EQ(linesOf(withControls.printer).size(), linesOf(withDots.printer).size());
    EXPECT_NE(withControls.printer.find("LINE\xE2\x99\xAA\xE2\x97\x99"
                                        "FIVE"),
              std::string::npos);  // ♪◙
}

}  // namespace
}  // namespace marvent::test
