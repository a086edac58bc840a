/*
 * Turns a sheet of version keys into one answer key per version, checked against the quiz it is
 * meant for. The header row settles which column holds what, each later row is checked by itself
 * and filed under its version and position, and a last pass checks each version as a whole. Faults
 * are gathered in the caller's list, so one reading can report many of them. Keys can come back
 * along with faults, so the caller has to look at the list before using them.
 */
#include "grading/grade_keys.h"

#include <algorithm>
#include <map>
#include <optional>

#include "quiz/answer_letter.h"

namespace marvent {

namespace {

// The names stand in the order of the enum below, which indexes them. choices comes last because
// the check for required columns stops just before it.
const char* const kColumns[] = {"version", "position", "question", "master", "answer", "choices"};
enum { kVersion, kPosition, kQuestion, kMaster, kAnswer, kChoices, kColumnCount };

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A whole number (an optional minus sign, up to 6 digits); nothing otherwise.
std::optional<int> number(std::string_view s) {
    s = trimBlanks(s);
    const bool minus = !s.empty() && s.front() == '-';
    if (minus) s.remove_prefix(1);
    // A lone minus sign is empty by now and is refused; six digits at most keep the sum below well
    // within an int.
    if (s.empty() || s.size() > 6) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return minus ? -n : n;
}

// "CADB": the first letters A to E, each once, in any order.
bool isChoiceOrder(std::string_view s) {
    if (s.size() > 5) return false;
    std::string sorted(s);
    std::sort(sorted.begin(), sorted.end());
    // "CADB" sorts to "ABCD", the first four letters, and passes; "ABD" fails against "ABC", and
    // so does a repeated letter. Empty text passes, meaning no order is given.
    return sorted == std::string("ABCDE").substr(0, s.size());
}

// The line is kept so that a fault found after all rows are read can still point to its row.
struct Entry {
    KeyEntry key;
    int line = 0;
};

}  // namespace

VersionKeys readVersionKeys(std::string_view content, const Quiz& quiz, std::vector<CsvFault>& faults) {
    std::vector<CsvFault> csvFaults;
    const std::vector<CsvRow> rows = readCsv(content, detectSeparator(content), csvFaults);
    faults.insert(faults.end(), csvFaults.begin(), csvFaults.end());
    const auto fault = [&](int line, int column, std::string message) {
        faults.push_back({line, column, std::move(message)});
    };
    if (rows.empty()) {
        fault(0, 0, "no header row (version,position,question,master,answer,choices)");
        return {};
    }
    int at[kColumnCount];
    std::fill(std::begin(at), std::end(at), -1);
    // Columns may stand in any order and unknown ones are ignored; of two with the same name the
    // last counts.
    for (std::size_t c = 0; c < rows[0].fields.size(); ++c)
        for (int k = 0; k < kColumnCount; ++k)
            if (trimBlanks(rows[0].fields[c].text) == kColumns[k]) at[k] = static_cast<int>(c);
    for (int k = 0; k < kChoices; ++k)
        if (at[k] < 0) fault(rows[0].line, 0, std::string("no column '") + kColumns[k] + "' in the header");
    // Faults already in the list when the call began also stop the reading here.
    if (!faults.empty()) return {};

    const int questions = static_cast<int>(quiz.questions.size());
    std::map<int, std::map<int, Entry>> versions;  // version -> position -> entry
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        // Null when the header lacks the column or the row is too short to reach it.
        const auto field = [&](int k) -> const CsvField* {
            return at[k] >= 0 && at[k] < static_cast<int>(row.fields.size()) ? &row.fields[at[k]] : nullptr;
        };
        bool good = true;
        const auto bad = [&](int k, const std::string& message) {
            const CsvField* f = field(k);
            fault(f ? f->line : row.line, f ? f->column : 0, message);
            good = false;
        };
        const auto numberAt = [&](int k) -> int {
            const CsvField* f = field(k);
            const auto n = f ? number(f->text) : std::nullopt;
            if (!n) bad(k, std::string(kColumns[k]) + " '" + (f ? f->text : "") + "' is not a whole number");
            return n.value_or(0);
        };
        const int version = numberAt(kVersion), position = numberAt(kPosition),
                  question = numberAt(kQuestion), master = numberAt(kMaster);
        // A number that could not be read stands as 0, so going on would add a misleading range
        // fault.
        if (!good) continue;
        if (version < 1 || version > 99)
            bad(kVersion, "version " + std::to_string(version) + " is not 1 to 99");
        if (position < 1 || position > questions)
            bad(kPosition, "position " + std::to_string(position) + ", but the file has " +
                               std::to_string(questions) + " questions");
        // The range is checked first because the master number is looked up at question - 1.
        if (question < 1 || question > questions) {
            bad(kQuestion,
                "question " + std::to_string(question) + ", but the file has " + std::to_string(questions));
        } else if (quiz.questions[question - 1].masterNumber != master) {
            bad(kMaster, "master number " + std::to_string(master) + " for question " +
                             std::to_string(question) + ", but the file's question " +
                             std::to_string(question) + " has " +
                             std::to_string(quiz.questions[question - 1].masterNumber) +
                             ": these keys are not of this question file");
        }
        const std::string answer(trimBlanks(field(kAnswer)->text));
        if (answer.size() != 1 || !isAnswerLetter(answer[0]))
            bad(kAnswer, "answer '" + answer + "' is not a letter A to E");
        const std::string choices = field(kChoices) ? std::string(trimBlanks(field(kChoices)->text)) : "";
        if (!isChoiceOrder(choices))
            bad(kChoices, "choices '" + choices + "' is not an order of the letters A to E");
        if (!good) continue;
        auto& positions = versions[version];
        if (positions.count(position)) {
            bad(kPosition, "version " + std::to_string(version) + " has position " +
                               std::to_string(position) + " twice");
            continue;
        }
        positions[position] = Entry{KeyEntry{question, answer[0], choices}, row.line};
    }

    VersionKeys keys;
    for (const auto& [version, positions] : versions) {
        std::vector<int> seen(questions + 1, 0);
        std::vector<KeyEntry> key;
        for (const auto& [position, e] : positions) {
            // The first sighting finds 0 and passes; every later one is a fault at its own row.
            if (seen[e.key.question]++)
                fault(e.line, 0,
                      "version " + std::to_string(version) + " has question " +
                          std::to_string(e.key.question) + " twice");
            key.push_back(e.key);
        }
        // Positions are distinct and within 1 to the question count, so an equal count means no
        // gaps. A row refused above is absent here, so its version may get this fault too.
        if (static_cast<int>(positions.size()) != questions)
            fault(0, 0,
                  "version " + std::to_string(version) + " has " + std::to_string(positions.size()) +
                      " positions, but the file has " + std::to_string(questions) + " questions");
        // The map yields positions in ascending order, so in a complete version the entry for
        // position p is at index p - 1.
        keys[version] = std::move(key);
    }
    return keys;
}

}  // namespace marvent
