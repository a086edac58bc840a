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
// The lines of `content` (a byte-order mark dropped); a last line without a line end counts, an empty
// input has no lines.
std::vector<InputLine> splitLines(std::string_view content);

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
