// Text that comes in from outside (an import, a sheet of answers) as the file's bytes: UTF-8 with or
// without a byte-order mark, lines ended by LF or CR LF, and every character that the question file
// cannot hold found with its place, never dropped or changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codepage/letter_case.h"

namespace marvent {

// `content` without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view content);

struct InputLine {
    std::string_view text;  // without its line end
    int number = 1;         // from 1
};
// The lines of `content` (a byte-order mark dropped) one at a time; a last line without a line end counts,
// an empty input has no lines.
class LineReader {
  public:
    explicit LineReader(std::string_view content) : rest_(withoutByteOrderMark(content)) {}
    // The next line into `line`; false at the end.
    bool next(InputLine& line);

  private:
    std::string_view rest_;
    int number_ = 1;
    bool done_ = false;
};
// The same lines, all at once.
std::vector<InputLine> splitLines(std::string_view content);

// How deep the values of a JSON or the elements of an XML input may be nested: far more than any quiz
// needs, and a bound on every walk over what was read.
constexpr int kMostNesting = 256;
// "nested more than 256 levels deep"
std::string nestingMessage();

// A character of the input that the file cannot store.
struct Unstorable {
    int column = 1;  // from 1, in characters of the text given
    char32_t code = 0;
    bool invalidUtf8 = false;
};

// `utf8` as the file's bytes; every character without a byte is listed in `bad` (and left out of the
// result, which the caller must then not store).
std::string toFileText(std::string_view utf8, std::vector<Unstorable>& bad);

// "U+0141 'Ł' cannot be stored in QUIZ.DAT" (or what `cannot` says), or "invalid UTF-8" for a malformed
// byte.
std::string unstorableMessage(const Unstorable& u, std::string_view cannot = "cannot be stored in QUIZ.DAT");

}  // namespace marvent
