// What the QR code of an answer sheet holds, and the same printed beside it: the test, the version, the
// sheet's serial, the page and the page count, the questions and the digits of the student number. The
// test is a hash of each question's eight lines and of the version's order of questions and choices,
// never of an answer letter: a key mended after the item analysis, a grade record or a reset leaves the
// printed sheets valid, and the code tells a student nothing about the key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/marking.h"
#include "quiz/question.h"

namespace marvent {

struct SheetId {
    std::string test;  // 16 hexadecimal digits
    int version = 0;   // 0: the file's own order
    int serial = 0;    // 0: a sheet to copy, no serial of its own
    int page = 1, pages = 1;
    int questions = 0;
    int digits = 0;

    bool operator==(const SheetId&) const = default;
};

// The order of a version as a sheet knows it: per position, the question of the file and the file's
// letters in the version's order (empty: the file's order).
struct VersionOrder {
    std::vector<int> questions;
    std::vector<std::string> choices;
};

// The order of `version` in `keys`, or the file's own order for version 0 (`questions` positions).
VersionOrder versionOrder(const VersionKeys& keys, int version, int questions);

// The test's hash for a version: 16 hexadecimal digits.
std::string testHash(const Quiz& quiz, const VersionOrder& order);

// "MARVENT1 T=... V=2 S=17 P=1/2 Q=40 D=6".
std::string sheetPayload(const SheetId& id);
// The payload read back; nothing for one that is not a sheet's.
std::optional<SheetId> parseSheetPayload(std::string_view text);

}  // namespace marvent
