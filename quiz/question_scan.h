// One pass over a question record for what `check` asks of every question: whether it holds text, its
// control bytes, its text with case and spacing ignored, its choices as recogniseChoices finds them, its
// answer and master number. Allocation-free, and sixteen bytes at a time where the processor allows, so
// that the largest file is checked in about the time it takes to read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace marvent {

// The longest normalised text of a record: eight lines of 79 bytes and a blank between each two.
inline constexpr std::size_t kNormalisedTextMax = 8 * 80;

struct QuestionScan {
    bool holdsText = false;  // a line with a byte other than a blank or 0
    bool hidden = false;     // line 1 begins with "0"
    bool line1Full = false;  // the last byte of line 1 is neither a blank nor 0
    char answer = ' ';
    std::int16_t masterNumber = 0;
    // Bytes 1 to 31 and 127, which print as symbols (byte 0 shows as a blank).
    int controlBytes = 0;
    int firstControlLine = 0;    // 1 to 8
    int firstControlColumn = 0;  // 1 to 79
    unsigned char firstControlByte = 0;
    std::size_t textHash = 0;  // of normaliseText
    // How many choices recogniseChoices finds (0 when it finds none) and which of them are blank: bit 0
    // for choice A, bit 1 for B, ...
    int choiceCount = 0;
    unsigned blankChoices = 0;
};

// `record` is a whole 640-byte record.
QuestionScan scanQuestion(std::string_view record);
// The same, a byte at a time: what scanQuestion gives on a processor without sixteen-byte compares.
QuestionScan scanQuestionBytewise(std::string_view record);

// The eight lines of `record` as one text with case and spacing ignored: letters in lower case (the
// accented capitals of the code page too), the words (runs of bytes other than blanks, zero bytes and tab
// to carriage return) joined by one blank, across line ends too, so that "What is  2+2?" on one line and
// "what is" and "2+2?" on two are the same. Writes at most kNormalisedTextMax bytes to `out`; the length.
std::size_t normaliseText(std::string_view record, char* out);

// normaliseText's text with what scanQuestion tells of it, in the one pass: for a duplicate check.
struct NormalisedText {
    bool holdsText = false;  // as QuestionScan's
    std::size_t hash = 0;    // as QuestionScan's textHash
    std::size_t length = 0;  // of the text written to `out`
};
NormalisedText normalisedText(std::string_view record, char* out);

}  // namespace marvent
