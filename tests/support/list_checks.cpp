/*
 * Checks a question file by driving the real program over a copy of it. The list is first read
 * straight from the bytes, record by record, which gives the expected questions and the place
 * where they end. A session then prints the file and appends to it or resets the grades, and its
 * printer output and the file it leaves are compared with that list.
 */
#include "tests/support/list_checks.h"

#include <algorithm>

#include "tests/support/menu.h"
#include "tests/support/quiz_files.h"
#include "tests/support/session.h"

namespace marvent::test {

std::vector<WorkingSet> walk(const std::string& file, int& end) {
    std::vector<WorkingSet> list;
    // When no end record turns up, `end` is left one past the last record: a file of 5 records
    // gives 6, an empty file 2.
    for (end = 2; end <= recordsIn(file); ++end) {
        WorkingSet w = fieldsAt(file, end);
        if (isEndRecord(w.line1)) break;
        list.push_back(std::move(w));
    }
    return list;
}

std::string readersAgree(const std::string& file, const std::vector<WorkingSet>& list, bool reset,
                         const std::map<std::string, std::string>& others) {
    Session t;
    t.writeFile("QUIZ.DAT", file);
    for (const auto& [name, bytes] : others) t.writeFile(name, bytes);
    startAndChoose(t, MenuItem::Print).line("KILLS").key(Key::character(' '));
    if (reset) {
        choose(t, MenuItem::ZeroGrades);
    } else {
        choose(t, MenuItem::Append).line("");
    }
    std::string problems;
    t.then([&](Session& t) {
        if (!showsMainMenu(t)) problems += " [not back in the menu]";
    });
    // The later checks need a session that still waits for a key without a fatal report, so other
    // problems are dropped here.
    if (t.run() != Session::kWaiting || !t.program().console.lastReport.empty())
        return " [the reading actions ended in '" + t.program().console.lastReport + "']";
    int printed = 0;
    for (std::size_t at = 0; (at = t.printer.bytes.find("\r\n # ", at)) != std::string::npos; ++at) ++printed;
    if (printed != std::min<int>(static_cast<int>(list.size()), 200))
        problems += " [printed " + std::to_string(printed) + " of " + std::to_string(list.size()) + "]";
    const std::string after = t.readFile("QUIZ.DAT");
    int end = 0;
    const std::vector<WorkingSet> now = walk(after, end);
    if (reset && namedEnd(file) < 1) {
        if (after != file) problems += " [the reset changed a file whose header names no end record]";
    } else if (namedEnd(after) != end || !isEndRecord(recordAt(after, end).substr(0, 1))) {
        problems += " [after the " + std::string(reset ? "reset" : "append") + " the header names " +
                    std::to_string(namedEnd(after)) + ", the list ends at " + std::to_string(end) + "]";
    }
    bool same = now.size() == list.size();
    // Only the first line of each question is compared.
    for (std::size_t i = 0; same && i < now.size(); ++i) same = now[i].line1 == list[i].line1;
    if (!same) problems += " [the list changed]";
    return problems;
}

}  // namespace marvent::test
