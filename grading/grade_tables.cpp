/*
 * Turns a class's marks and item statistics into CSV text, with the number formatting they need.
 * The score table goes to a stream through one reused buffer, while the item table is built as one
 * string and returned. In both, the row code must follow the column order of its header by hand.
 */
#include "grading/grade_tables.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "codepage/cp437.h"
#include "formats/csv.h"

namespace marvent {

namespace {
void appendNumber(std::string& out, int n) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, n).ptr;
    out.append(text, end);
}
}  // namespace

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // A small negative value can round to zero and keep its sign: -0.0004 with 3 places prints as
    // "-0.000" and becomes "0.000", while "-0.001" has another digit and stays.
    if (s.starts_with("-") && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string percent(int right, int questions) {
    std::string out;
    appendPercent(out, right, questions);
    return out;
}

// 2 right of 3 gives (4000 + 3) / 6 = 667 tenths, written as "66", "." and "7"; no questions gives
// "0.0".
void appendPercent(std::string& out, int right, int questions) {
    // In tenths of a per cent, a half rounded up: whole numbers only, for ten thousand rows.
    const long long tenths = questions > 0 ? (2000LL * right + questions) / (2LL * questions) : 0;
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, tenths / 10).ptr;
    out.append(text, end);
    out += '.';
    out += static_cast<char>('0' + tenths % 10);
}

std::string flagText(const ItemStats& item) {
    std::string out;
    for (const std::string& f : item.flags) out += (out.empty() ? "" : "; ") + f;
    return out;
}

namespace {
// `text` as a CSV field: as it is, unless it needs quotes.
void appendField(std::string& out, std::string_view text) {
    // A space at either end also calls for csvField; empty text has no front() or back() to look
    // at.
    bool plain = text.empty() || (text.front() != ' ' && text.back() != ' ');
    for (std::size_t i = 0; plain && i < text.size(); ++i)
        plain = text[i] != ',' && text[i] != '"' && text[i] != '\r' && text[i] != '\n';
    if (plain)
        out.append(text);
    else
        out += csvField(text);
}
}  // namespace

// Row s of the roster pairs with grades.right[s], so the students must have been graded in roster
// order.
void writeScoresCsv(std::ostream& out, const Roster& roster, const Grades& grades) {
    constexpr std::size_t kPiece = 64 * 1024;
    std::string piece = csvRow({"student", "version", "right", "questions", "percent"});
    piece.reserve(kPiece + 1024);
    // The same in every row, so built once: ",20," for 20 questions.
    std::string questions = ",";
    appendNumber(questions, grades.questions);
    questions += ',';
    for (std::size_t s = 0; s < roster.rows.size(); ++s) {
        // A name goes to a terminal or a spreadsheet: no raw control code, no formula.
        appendField(piece, spreadsheetSafe(withControlGlyphs(roster.name(s))));
        piece += ',';
        appendNumber(piece, roster.rows[s].version);
        piece += ',';
        appendNumber(piece, grades.right[s]);
        piece += questions;
        appendPercent(piece, grades.right[s], grades.questions);
        piece += "\r\n";
        // Tested after a whole row, so the buffer can pass kPiece by one row; the extra 1024 bytes
        // reserved are for that.
        if (piece.size() >= kPiece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            piece.clear();
        }
    }
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
}

std::string itemsCsv(const ItemAnalysis& a) {
    std::string out = csvRow({"question", "master", "facility", "discrimination", "point_biserial", "A", "B",
                              "C", "D", "E", "blank", "flags"});
    for (const ItemStats& i : a.items) {
        // A missing point-biserial leaves an empty field, so the later columns keep their places.
        std::vector<std::string> row = {std::to_string(i.question), std::to_string(i.master),
                                        fixed(i.facility, 3), fixed(i.discrimination, 3),
                                        i.pointBiserial ? fixed(*i.pointBiserial, 3) : ""};
        for (int c : i.counts) row.push_back(std::to_string(c));
        row.push_back(flagText(i));
        out += csvRow(row);
    }
    return out;
}

}  // namespace marvent
