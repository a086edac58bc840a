// Comma-separated values as RFC 4180 has them (fields quoted with '"' where they need it, '""' for a
// quote inside, rows ended by CR LF), with ',' or ';' between fields. Read with every field's place, so
// that a fault is told as FILE:LINE:COL.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marvent {

// One field as written: quoted when it holds the separator, a quote, a line end or a blank at either end.
std::string csvField(std::string_view text, char separator = ',');
// The same field put behind `out`, for a writer of many rows.
void appendCsvField(std::string_view text, char separator, std::string& out);
// `text` with one ' before it when a spreadsheet would take it for a formula: it begins with =, +, -, @,
// a tab or a CR and is no number ("-5" and "+1.5" stay as they are). For fields that people and
// spreadsheets read; no reader here strips the '.
std::string spreadsheetSafe(std::string_view text);
// The fields of one row and its CR LF.
std::string csvRow(const std::vector<std::string>& fields, char separator = ',');

struct CsvField {
    std::string text;
    int line = 1;    // where the field starts, from 1
    int column = 1;  // in characters, from 1
};

struct CsvRow {
    std::vector<CsvField> fields;
    int line = 1;
};

struct CsvFault {
    int line = 1;
    int column = 1;
    std::string message;
    bool warning = false;  // told, but the rest of the input is used
};

// The separator of a file whose first row is `content`'s: ';' when that row holds a ';' outside quotes
// and no ',', else ','.
char detectSeparator(std::string_view content);

// The rows of a CSV text one at a time, as readCsv gives them, without holding them all.
class CsvReader {
  public:
    CsvReader(std::string_view content, char separator);
    // The next row into `row`, its faults put behind `faults`; false at the end.
    bool next(CsvRow& row, std::vector<CsvFault>& faults);

  private:
    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

// The rows of `content` (a UTF-8 byte-order mark dropped; LF or CR LF; a quoted field may hold line ends).
// Empty lines are passed over. A quote in the middle of an unquoted field, text after a closing quote or a
// quoted field left open is a fault; the row is read on as well as it can be.
std::vector<CsvRow> readCsv(std::string_view content, char separator, std::vector<CsvFault>& faults);

}  // namespace marvent
