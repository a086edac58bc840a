// Power cut at every point where a writing action changes the disk: every write, file sync, creation,
// rename, removal and directory sync of an append, an edit, a grade reset and a sort. After each cut the
// files are taken both as a power loss leaves them (only what was synced, in the directory entries that
// were synced) and as a kill leaves them (everything done before the cut), and the same properties as
// the kill harness's hold: every question whose commit completed is there once and as stored, the one
// under way is there once or not at all, nothing else is in the list, a sort is all or nothing, and the
// actions that read the file (a print run, then the next append or a grade reset) agree on it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/list_checks.h"
#include "tests/support/menu.h"
#include "tests/support/power_loss_file_system.h"
#include "tests/support/quiz_files.h"
#include "tests/support/session.h"

namespace marvent::test {
namespace {

using Files = PowerLossFileSystem::Files;

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TestQuestion baseQuestion(int n) {
    return {{"BASE-" + std::to_string(n), "CHOICE A", "CHOICE B"},
            static_cast<char>('A' + n % 5),
            static_cast<std::int16_t>(n),
            "R" + std::to_string(n),
            'x'};
}
std::string baseFile(int count) {
    std::vector<TestQuestion> qs;
    for (int n = 1; n <= count; ++n) qs.push_back(baseQuestion(n));
    return quizFile(qs, {.gradeCount = 2, .studentName = "ANN LEE", .gradeValue = 7, .headerText = "HDR01"});
}

// One writing action: its file before, its script (which calls `done` at the wait that follows each
// step it completes: a commit, a write, the whole action) and what the list must be after a cut.
struct Scenario {
    const char* name;
    std::string before;
    std::function<void(Session&, const std::function<void(Session&)>& done)> script;
    // The problems of `after` when `completed` steps had completed before the cut.
    std::function<std::string(const std::string& after, int completed, int steps)> check;
};

// The questions `list` holds, against the base questions expected unchanged.
std::string baseKept(const std::string& before, const std::string& after, int from, int to) {
    std::string problems;
    for (int n = from; n <= to; ++n)
        if (recordAt(after, n + 1) != recordAt(before, n + 1))
            problems += " [BASE-" + std::to_string(n) + " changed]";
    return problems;
}

std::vector<Scenario> scenarios() {
    std::vector<Scenario> all;

    // Two questions appended, then the append ended on an empty line 1.
    all.push_back(
        {"append", baseFile(3),
         [](Session& s, const std::function<void(Session&)>& done) {
             startAndChoose(s, MenuItem::Append);
             for (int i = 1; i <= 2; ++i) {
                 s.line("NEW-" + std::to_string(i)).type(std::string(7, '\r')).line(i == 1 ? "b" : "C");
                 s.then(done);
             }
             s.line("").then(done);
         },
         [](const std::string& after, int completed, int) {
             int end = 0;
             const std::vector<WorkingSet> list = walk(after, end);
             std::string problems = baseKept(baseFile(3), after, 1, 3);
             const int stored = static_cast<int>(list.size()) - 3;
             const int committed = std::min(completed, 2);
             if (stored < committed || stored > std::min(committed + 1, 2))
                 problems += " [" + std::to_string(stored) + " new questions after " +
                             std::to_string(committed) + " commits]";
             for (int i = 1; i <= stored && 3 + i <= static_cast<int>(list.size()); ++i) {
                 const WorkingSet& w = list[static_cast<std::size_t>(2 + i)];
                 if (trimmed(w.line1) != "NEW-" + std::to_string(i) || w.answer != (i == 1 ? "B" : "C") ||
                     decodeTwoByte(w.masterNumber) != 3 + i || trimmed(w.line2) != "")
                     problems += " [NEW-" + std::to_string(i) + " not as typed]";
             }
             if (completed == 3 && namedEnd(after) != end) problems += " [the ended append's header]";
             return problems;
         }});

    // The first question of a new file: QUIZ.DAT is created by the append.
    all.push_back({"append to a new file", "",
                   [](Session& s, const std::function<void(Session&)>& done) {
                       startAndChoose(s, MenuItem::Append).line("NEW-1").type(std::string(7, '\r')).line("a");
                       s.then(done).line("").then(done);
                   },
                   [](const std::string& after, int completed, int) {
                       int end = 0;
                       const std::vector<WorkingSet> list = walk(after, end);
                       std::string problems;
                       if (list.size() > 1 || (completed > 0 && list.size() != 1))
                           problems += " [" + std::to_string(list.size()) + " questions after " +
                                       std::to_string(completed) + " steps]";
                       if (!list.empty() && (trimmed(list[0].line1) != "NEW-1" || list[0].answer != "A"))
                           problems += " [NEW-1 not as typed]";
                       return problems;
                   }});

    // Line 2 of question 2 changed and written, then the review left.
    all.push_back({"edit", baseFile(3),
                   [](Session& s, const std::function<void(Session&)>& done) {
                       startAndChoose(s, MenuItem::Review).line("2").type("2").line("EDITED").key(kEnter);
                       s.then(done).line("").then(done);
                   },
                   [](const std::string& after, int completed, int) {
                       int end = 0;
                       const std::vector<WorkingSet> list = walk(after, end);
                       std::string problems =
                           baseKept(baseFile(3), after, 1, 1) + baseKept(baseFile(3), after, 3, 3);
                       if (list.size() != 3)
                           return problems + " [" + std::to_string(list.size()) + " questions]";
                       const std::string line2 = trimmed(list[1].line2);
                       if (line2 != "EDITED" && (completed > 0 || line2 != "CHOICE A"))
                           problems += " [question 2 line 2 '" + line2 + "']";
                       if (recordAt(after, 1) != recordAt(baseFile(3), 1)) problems += " [header changed]";
                       return problems;
                   }});

    // The grade record cleared.
    all.push_back({"reset", baseFile(3),
                   [](Session& s, const std::function<void(Session&)>& done) {
                       startAndChoose(s, MenuItem::ZeroGrades).then(done);
                   },
                   [](const std::string& after, int completed, int) {
                       int end = 0;
                       walk(after, end);
                       std::string problems = baseKept(baseFile(3), after, 1, 3);
                       if (end != 5) problems += " [the list ends at " + std::to_string(end) + "]";
                       const HeaderValues h = decodeHeader(bufferOf(recordAt(after, 1)));
                       const bool cleared =
                           h.gradeCount == 0 && h.gradeValue == 0 && trimmed(h.studentName).empty();
                       const bool old = recordAt(after, 1) == recordAt(baseFile(3), 1);
                       if (!cleared && (completed > 0 || !old))
                           problems += " [header neither old nor cleared]";
                       if (h.endRecord != 5)
                           problems += " [header names " + std::to_string(h.endRecord) + "]";
                       return problems;
                   }});

    // The questions put in a random order.
    all.push_back({"sort", baseFile(6),
                   [](Session& s, const std::function<void(Session&)>& done) {
                       startAndChoose(s, MenuItem::Sort).then(done);
                   },
                   [](const std::string& after, int, int) {
                       const std::string before = baseFile(6);
                       std::string problems;
                       if (after.size() != before.size())
                           problems += " [size " + std::to_string(after.size()) + "]";
                       if (recordAt(after, 1) != recordAt(before, 1)) problems += " [header changed]";
                       if (recordAt(after, 8) != recordAt(before, 8)) problems += " [end record changed]";
                       std::vector<std::string> was, now;
                       for (int n = 2; n <= 7; ++n) {
                           was.push_back(recordAt(before, n));
                           now.push_back(recordAt(after, n));
                       }
                       std::sort(was.begin(), was.end());
                       std::sort(now.begin(), now.end());
                       if (was != now) problems += " [questions lost, doubled or changed]";
                       return problems;
                   }});
    return all;
}

struct CutRun {
    Files durable, current;
    std::vector<int> marks;  // the points passed at each step completed
    int points = 0;
    bool cut = false;
};

CutRun runScenario(const Scenario& sc, int cut) {
    PowerLossFileSystem files(cut);
    if (!sc.before.empty()) files.put("QUIZ.DAT", sc.before);
    CutRun run;
    {
        Session s(files);
        sc.script(s, [&](Session&) { run.marks.push_back(files.points()); });
        s.run();
    }
    run.durable = files.durable();
    run.current = files.current();
    run.points = files.points();
    run.cut = files.cutOff();
    return run;
}

TEST(PowerLoss, ACutAtAnyWriteOrSyncOfAnyWritingActionLosesNoStoredQuestion) {
    for (const Scenario& sc : scenarios()) {
        const CutRun whole = runScenario(sc, 0);
        ASSERT_FALSE(whole.marks.empty()) << sc.name;
        const int steps = static_cast<int>(whole.marks.size());
        Files uncut = whole.durable;
        EXPECT_EQ(sc.check(uncut["QUIZ.DAT"], steps, steps), "") << sc.name << " uncut";
        EXPECT_EQ(whole.durable, whole.current) << sc.name << ": the whole action is durable";
        for (int cut = 1; cut <= whole.points; ++cut) {
            const CutRun r = runScenario(sc, cut);
            ASSERT_TRUE(r.cut) << sc.name << " cut " << cut;
            const int completed = static_cast<int>(
                std::count_if(whole.marks.begin(), whole.marks.end(), [&](int m) { return m < cut; }));
            for (const Files* image : {&r.durable, &r.current}) {
                const char* how = image == &r.durable ? "power loss" : "kill";
                Files others = *image;
                const std::string quiz = others["QUIZ.DAT"];  // a missing file reads as an empty one
                others.erase("QUIZ.DAT");
                int end = 0;
                std::string problems = sc.check(quiz, completed, steps);
                problems += readersAgree(quiz, walk(quiz, end), cut % 2 == 0, others);
                EXPECT_EQ(problems, "")
                    << sc.name << " cut at point " << cut << " of " << whole.points << " (" << how << ", "
                    << completed << " of " << steps << " steps done, " << quiz.size() << " bytes)";
            }
        }
        RecordProperty(std::string(sc.name) + "_points", whole.points);
    }
}

}  // namespace
}  // namespace marvent::test
