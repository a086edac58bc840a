/*
 * Writes graded results as two CSV texts, one with a row for each student and one with a row for
 * each question. Both begin with a header row whose order the cells below must follow. Student
 * rows are appended field by field to one string, while question rows are gathered as a list and
 * joined by csvRow.
 */
#include "formats/grade_tables.h"

#include <charconv>
#include <cstdio>

#include "formats/csv.h"

namespace marvent {

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // A small negative value can round to zero and keep its sign: -0.0004 with 3 decimals prints
    // as "-0.000" and becomes "0.000".
    if (s.starts_with("-") && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string percent(int right, int questions) {
    if (questions <= 0) return "0.0";
    // In tenths of a per cent, a half rounded up: whole numbers only, for ten thousand rows.
    const long long tenths = (2000LL * right + questions) / (2LL * questions);
    // For 2 right of 3, tenths is 4003 / 6 = 667, which gives "66.7".
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string flagText(const ItemStats& item) {
    std::string out;
    for (const std::string& f : item.flags) out += (out.empty() ? "" : "; ") + f;
    return out;
}

namespace {
void appendNumber(std::string& out, int n) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, n).ptr;
    out.append(text, end);
}
}  // namespace

std::string scoresCsv(const Responses& responses, const Grades& grades) {
    std::string out = csvRow({"student", "version", "right", "questions", "percent"});
    out.reserve(out.size() + responses.rows.size() * 40);
    // The same index serves both inputs, so grades.right needs an entry for each response row, in
    // the same order.
    for (std::size_t s = 0; s < responses.rows.size(); ++s) {
        out += csvField(responses.name(s));
        out += ',';
        appendNumber(out, responses.rows[s].version);
        out += ',';
        appendNumber(out, grades.right[s]);
        out += ',';
        appendNumber(out, grades.questions);
        out += ',';
        out += percent(grades.right[s], grades.questions);
        out += "\r\n";
    }
    return out;
}

std::string itemsCsv(const ItemAnalysis& a) {
    std::string out = csvRow({"question", "master", "facility", "discrimination", "point_biserial", "A", "B",
                              "C", "D", "E", "blank", "flags"});
    for (const ItemStats& i : a.items) {
        std::vector<std::string> row = {std::to_string(i.question), std::to_string(i.master),
                                        fixed(i.facility, 3), fixed(i.discrimination, 3),
                                        i.pointBiserial ? fixed(*i.pointBiserial, 3) : ""};
        // These cells fill the header's columns A to blank, so the counts must come in that order.
        for (int c : i.counts) row.push_back(std::to_string(c));
        row.push_back(flagText(i));
        out += csvRow(row);
    }
    return out;
}

}  // namespace marvent
