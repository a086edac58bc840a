/*
 * Settles the flags in a responses file and writes the result back over that file. The header is
 * searched for the columns by name, the optional fixes are loaded into a map keyed by sheet and
 * item, and then each flag of each row is either settled, changing its cell where it has one, or
 * carried over. Answers come from the fixes file when one is given and from typed lines otherwise,
 * never from both in one run. The new text is built whole in memory and written only if no error
 * was reported on the way.
 */
#include "scanwork/scan_fixes.h"

#include <map>
#include <string>

#include "codepage/letter_case.h"
#include "commands/input_file.h"
#include "commands/output_file.h"
#include "formats/csv.h"
#include "quiz/answer_letter.h"

namespace marvent {

namespace {

// Cuts a flags cell at its semicolons and drops empty pieces, so "q3:DOUBT;;q12:MULTI" gives two
// flags and an empty cell gives none.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(';', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// The index of the first header cell that equals `name` exactly, or -1. Question columns are found
// this way too, since their headers are the plain numbers, such as "12".
int columnOf(const CsvRow& head, const std::string& name) {
    for (std::size_t i = 0; i < head.fields.size(); ++i)
        if (head.fields[i].text == name) return static_cast<int>(i);
    return -1;
}

// A settled answer: "A" to "E" or "" for none; false for anything else.
bool answerOf(std::string text, std::string& answer) {
    // Lower case is accepted, so "b" settles as "B". On false `answer` is left as it was.
    text = asciiUppered(text);
    if (text.empty() || (text.size() == 1 && isAnswerLetter(text[0]))) {
        answer = text;
        return true;
    }
    return false;
}

}  // namespace

int settleFlags(CommandContext& context, const ScanOptions& o) {
    Diagnostics d(context.err);
    ExitStatus status = ExitStatus::Done;
    auto bytes = readInputFile(context, d, o.fix, status);
    if (!bytes) return exitCode(status);
    std::vector<CsvFault> faults;
    const char separator = detectSeparator(*bytes);
    std::vector<CsvRow> rows = readCsv(*bytes, separator, faults);
    const int student = rows.empty() ? -1 : columnOf(rows[0], "student");
    const int serial = rows.empty() ? -1 : columnOf(rows[0], "serial");
    const int flags = rows.empty() ? -1 : columnOf(rows[0], "flags");
    // A file without rows leaves the three columns at -1 and so fails here too; this is what lets
    // the code after the error check use rows[0].
    if (student < 0 || serial < 0 || flags < 0)
        faults.push_back({1, 1, "no responses of marvent scan: the header needs student, serial and flags"});

    // --fixes: per sheet and item ("12", "student"), the answer.
    std::map<std::pair<std::string, std::string>, std::pair<std::string, int>> given;
    if (!o.fixes.empty()) {
        auto fixBytes = readInputFile(context, d, o.fixes, status);
        if (!fixBytes) return exitCode(status);
        std::vector<CsvFault> fixFaults;
        const std::vector<CsvRow> fixRows = readCsv(*fixBytes, detectSeparator(*fixBytes), fixFaults);
        const int fs = fixRows.empty() ? -1 : columnOf(fixRows[0], "serial");
        const int fq = fixRows.empty() ? -1 : columnOf(fixRows[0], "question");
        const int fa = fixRows.empty() ? -1 : columnOf(fixRows[0], "answer");
        if (fs < 0 || fq < 0 || fa < 0)
            fixFaults.push_back({1, 1, "the header must name serial, question and answer"});
        for (std::size_t r = 1; fs >= 0 && fq >= 0 && fa >= 0 && r < fixRows.size(); ++r) {
            auto field = [&](int c) {
                const auto& f = fixRows[r].fields;
                return c < static_cast<int>(f.size()) ? f[static_cast<std::size_t>(c)].text : std::string();
            };
            // A later row for the same sheet and question replaces an earlier one. The line number
            // is kept so that a bad answer can be reported where it stands in the fixes file.
            given[{field(fs), field(fq)}] = {field(fa), fixRows[r].line};
        }
        for (const CsvFault& f : fixFaults) d.error(InputLocation{o.fixes, f.line, f.column}, f.message);
    }
    for (const CsvFault& f : faults) d.error(InputLocation{o.fix, f.line, f.column}, f.message);
    if (d.errors()) return exitCode(ExitStatus::InputFault);

    int settled = 0, left = 0;
    std::string out = csvRow([&] {
        std::vector<std::string> h;
        for (const CsvField& f : rows[0].fields) h.push_back(f.text);
        return h;
    }());
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::vector<std::string> cells;
        for (const CsvField& f : rows[r].fields) cells.push_back(f.text);
        // A row shorter than the header is padded with empty cells so that the column indexes
        // below stay in range; a longer row keeps its extra cells.
        cells.resize(std::max(cells.size(), rows[0].fields.size()));
        // Taken as a copy before any flag is settled: on a copied sheet the student cell is the
        // sheet's name, and settling "student:DOUBT" may change that cell while later flags of the
        // row still need the old name for their lookup.
        const std::string sheet = cells[static_cast<std::size_t>(serial)] != "0"
                                      ? cells[static_cast<std::size_t>(serial)]
                                      : cells[static_cast<std::size_t>(student)];
        std::string remaining;
        for (const std::string& flag : split(cells[static_cast<std::size_t>(flags)])) {
            const std::size_t colon = flag.find(':');
            const std::string item = flag.substr(0, colon);
            const bool isQuestion = item.size() > 1 && item[0] == 'q';
            const std::string key = isQuestion ? item.substr(1) : item;
            // "q12:MULTI" gives the key "12" and the column headed "12", "student:DOUBT" gives the
            // student column, and "page2:MISSING" keeps the key "page2" with column -1, meaning
            // there is no cell to fill and the flag can only be acknowledged with OK.
            const int column = isQuestion ? columnOf(rows[0], key) : (item == "student" ? student : -1);
            std::string answer;
            bool done = false;
            auto fix = given.find({sheet, key});
            if (fix != given.end()) {
                const auto [text, line] = fix->second;
                if (column == student) {
                    answer = text;
                    done = !text.empty();
                } else if (column < 0) {
                    done = asciiUppered(text) == "OK";
                } else if (!(done = answerOf(text, answer))) {
                    // The error does not stop the loop, so the remaining bad answers are reported
                    // as well, but it keeps the file from being written at the end.
                    d.error(InputLocation{o.fixes, line, 0},
                            "'" + printable(text) + "' is no answer (A to E or empty)");
                }
            } else if (o.fixes.empty()) {
                context.err << "sheet " << printable(sheet) << ", " << flag << ": "
                            << (column == student ? "the student (empty to leave it flagged)"
                                : column < 0      ? "type ok to clear it"
                                                  : "the answer, A to E, empty for none, ? to leave it")
                            << ": " << std::flush;
                std::string typed;
                // The end of the input counts as "?", which settles none of the three kinds of
                // flag, so the flags not yet reached are all kept.
                if (!std::getline(context.in, typed)) typed = "?";
                if (!typed.empty() && typed.back() == '\r') typed.pop_back();
                if (column == student)
                    done = !typed.empty() && typed != "?";
                else if (column < 0)
                    done = asciiUppered(typed) == "OK";
                else
                    done = typed != "?" && answerOf(typed, answer);
                if (column == student) answer = typed;
            }
            if (done && column >= 0) cells[static_cast<std::size_t>(column)] = answer;
            if (done) {
                ++settled;
            } else {
                ++left;
                // Kept flags go back in their old wording and order, so a later run can take up
                // where this one stopped: settling q3 in "q3:DOUBT;q12:MULTI" leaves "q12:MULTI".
                remaining += (remaining.empty() ? "" : ";") + flag;
            }
        }
        cells[static_cast<std::size_t>(flags)] = remaining;
        out += csvRow(cells, separator);
    }
    if (d.errors()) return exitCode(ExitStatus::InputFault);
    if ((status = writeOutputFile(context, d, o.fix, out)) != ExitStatus::Done) return exitCode(status);
    d.note("scan: " + std::to_string(settled) + " flags settled, " + std::to_string(left) + " left in " +
           o.fix);
    return exitCode(ExitStatus::Done);
}

}  // namespace marvent
