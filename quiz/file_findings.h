// What is wrong with a question file, found in its bytes: each finding a code, a severity, the record and
// question it concerns (none for the file as a whole) and a sentence a teacher understands. Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quiz/record_roles.h"

namespace marvent {

enum class Severity { Error, Warning, Info };

// "error", "warning", "info".
std::string_view severityName(Severity s);

namespace finding {
inline constexpr std::string_view kLength = "length";
inline constexpr std::string_view kEndRecord = "end-record";
inline constexpr std::string_view kHidden = "hidden";
inline constexpr std::string_view kAnswer = "answer";
inline constexpr std::string_view kBlankChoice = "blank-choice";
inline constexpr std::string_view kEmpty = "empty";
inline constexpr std::string_view kDuplicate = "duplicate";
inline constexpr std::string_view kMaster = "master";
inline constexpr std::string_view kControlBytes = "control-bytes";
inline constexpr std::string_view kPrintLimit = "print-limit";
inline constexpr std::string_view kBeyondEnd = "beyond-end";
inline constexpr std::string_view kGrade = "grade";
inline constexpr std::string_view kReadable = "readable";  // of the file's permissions, not its bytes
}  // namespace finding

struct Finding {
    std::string_view code;  // one of finding::k...
    Severity severity = Severity::Error;
    int record = 0;    // 0: the file as a whole
    int question = 0;  // 0: no question (the file, the header, a stray end record, records behind the end)
    std::string message;
};

struct FileCheck {
    int questions = 0;  // the questions of the list, stray end records and empty records between the ends
                        // not counted
    // Findings about the whole file first, then by record; within a record in the order of the codes above.
    std::vector<Finding> findings;
    int count(Severity s) const;
};

FileCheck checkFile(const FileRecords& records);
FileCheck checkFile(std::string_view fileBytes);

}  // namespace marvent
