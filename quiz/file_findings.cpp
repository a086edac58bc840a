/*
 * Checks the classified records of a question file and words each problem as a finding. One pass
 * object does the work: it looks at the header and the file's length, scans the questions in
 * parallel, compares their texts for duplicates, then walks the list record by record and turns
 * the stored scans into messages. Scans and duplicate results are kept by question index, so the
 * walk has to count questions in step with them. A final sort by record puts the findings in the
 * order the caller sees.
 */
#include "quiz/file_findings.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "codepage/cp437.h"
#include "quiz/answer_letter.h"
#include "quiz/parallel_work.h"
#include "quiz/question.h"
#include "quiz/question_scan.h"
#include "quizfile/record_layout.h"

namespace marvent {

namespace {

std::string count(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// File text as the screen shows it.
std::string glyphs(std::string_view bytes) {
    std::string out;
    appendCp437AsUtf8(bytes, out);
    return out;
}

// The length 2 is given because a string view made from the literal alone would stop at the NUL;
// both blanks and NULs count as padding at the end.
std::string_view trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string recordRange(int first, int last) {
    return first == last ? "record " + std::to_string(first)
                         : "records " + std::to_string(first) + " to " + std::to_string(last);
}

// Fields are numbered from 1, while the table of their positions starts at 0.
std::string_view field(std::string_view record, int n) {
    return record.substr(static_cast<std::size_t>(kFields[n - 1].first),
                         static_cast<std::size_t>(kFields[n - 1].width));
}

// One check of one file. It keeps a reference to the records, which must outlive it, and `run`
// moves the result out, so each object serves for a single run.
class Checker {
  public:
    explicit Checker(const FileRecords& f) : f_(f) {}

    FileCheck run() {
        check_.questions = static_cast<int>(f_.questions.size());
        // Without a record there is no header to decode, so an empty file comes back with no
        // findings.
        if (f_.held == 0) return std::move(check_);
        wholeFile();
        length();
        // Must come before the duplicates are sought and before the walk, since both read the
        // stored scans.
        scanQuestions();
        const std::vector<int> duplicateOf = duplicates();
        masterSeen_.assign(kMostQuestions + 1, 0);
        // Advances only at question records, so that it stays the index into the scans and
        // duplicates; a stray end record or one without text leaves it as it is.
        std::size_t index = 0;
        for (int r = 2; r < f_.listEnd; ++r) {
            if (f_.role(r) == RecordRole::StrayEnd) {
                hiddenBehind(r, Severity::Error, index, true);
            } else if (f_.role(r) == RecordRole::Question) {
                question(r, index, scans_[index], duplicateOf[index]);
                ++index;
            }
        }
        // Stable, so findings of one record keep the order they were added in: for a cut question
        // the length finding, added before the walk, stays ahead of its answer finding. Record 0
        // brings those about the whole file to the front.
        std::stable_sort(check_.findings.begin(), check_.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.record < b.record; });
        return std::move(check_);
    }

  private:
    void add(std::string_view code, Severity s, int record, int question, std::string message) {
        check_.findings.push_back({code, s, record, question, std::move(message)});
    }

    void wholeFile() {
        const int h = f_.headerEnd;
        if (!f_.headerSound) {
            std::string m = "the header names record " + std::to_string(h) + " as the end record, ";
            // The three cases are tried in order, so the last is reached only by a number that
            // lies within the file. A header naming record 9 in a file of 5 records takes the
            // second.
            if (h < 2) {
                m += "which cannot be one (the end record is record 2 or later)";
            } else if (h > f_.held) {
                m += "but the file holds only " + count(f_.held, "record", "records");
            } else {
                m += "but record " + std::to_string(h) + " is not one (its line 1 does not begin with \"0\")";
            }
            m += "; the list really ends at record " + std::to_string(f_.listEnd);
            add(finding::kEndRecord, Severity::Error, 0, 0, std::move(m));
        }
        if (check_.questions > kPrintedTestQuestions) {
            add(finding::kPrintLimit, Severity::Warning, 0, 0,
                "the file holds " + std::to_string(check_.questions) +
                    " questions; the printed test of the menu covers only questions 1 to " +
                    std::to_string(kPrintedTestQuestions));
        }
        // The first record that is not part of the list. With an end record at 6 and 8 records
        // held, records 7 to 8 are reported; when the file has no end record, the count starts at
        // the list's end itself.
        const int behind = f_.endRecordHeld() ? f_.listEnd + 1 : f_.listEnd;
        if (behind <= f_.held) {
            const bool one = behind == f_.held;
            add(finding::kBeyondEnd, Severity::Info, 0, 0,
                recordRange(behind, f_.held) + (one ? " lies" : " lie") +
                    " behind the end of the list: no action reads " + (one ? "it" : "them"));
        }
        // Zeroed first because a file shorter than one record fills only part of it; the missing
        // bytes then read as zeros.
        RecordBuffer header{};
        std::memcpy(header.data(), f_.bytes.data(), std::min<std::size_t>(f_.bytes.size(), kRecordSize));
        const HeaderValues values = decodeHeader(header);
        if (hasGradeRecord(values.gradeCount)) {
            add(finding::kGrade, Severity::Info, 0, 0,
                "a grade record is present: student \"" + glyphs(trimmed(values.studentName)) + "\", count " +
                    std::to_string(values.gradeCount) + ", value " + std::to_string(values.gradeValue));
        }
    }

    void length() {
        if (f_.partial == 0) return;
        // The bounds are tested before the role is asked for, so a cut header, end record or
        // record behind the end is reported with question 0.
        const bool isQuestion =
            f_.partial >= 2 && f_.partial < f_.listEnd && f_.role(f_.partial) == RecordRole::Question;
        add(finding::kLength, Severity::Error, f_.partial, isQuestion ? questionOfRecord(f_.partial) : 0,
            "the file ends " + std::to_string(f_.partialBytes) + " bytes into this record: its length, " +
                std::to_string(f_.bytes.size()) + " bytes, is not a multiple of 640");
    }

    // A record whose line 1 begins with "0" inside the list; `index` counts the questions before it.
    void hiddenBehind(int r, Severity s, std::size_t index, bool stray) {
        // A stray end record is not a question itself, but a hidden question is and has to be left
        // out of those behind it. With 10 questions and index 3, that gives 7 behind a stray
        // record and 6 behind a hidden question.
        const int behind = check_.questions - static_cast<int>(index) - (stray ? 0 : 1);
        std::string m;
        if (stray) {
            m = "a stray end record inside the list (line 1 is \"0\" alone): the printed test and the browse "
                "stop here";
            if (behind > 0)
                m += ", so the " + count(behind, "question", "questions") + " behind it never print";
            add(finding::kHidden, s, r, 0, std::move(m));
            return;
        }
        m = "line 1 begins with \"0\", so the printed test and the browse take this question for the end of "
            "the list: it ";
        m += behind == 0 ? std::string("never prints")
                         : "and the " + count(behind, "question", "questions") + " behind it never print";
        const std::string_view line1 = field(f_.record(r), 1);
        if (!canTakeLeadingBlank(line1)) m += "; line 1 is full, so --repair cannot give it a leading blank";
        add(finding::kHidden, s, r, questionOfRecord(r), std::move(m));
    }

    void question(int r, std::size_t index, const QuestionScan& scan, int duplicateOf) {
        const int q = questionOfRecord(r);
        if (scan.hidden) hiddenBehind(r, Severity::Error, index, false);

        const char answer = scan.answer;
        if (!isAnswerLetter(answer)) {
            // A blank or NUL would show nothing useful between quotes, so both are called blank;
            // another byte is quoted as its screen glyph.
            add(finding::kAnswer, Severity::Error, r, q,
                answer == ' ' || answer == '\0'
                    ? std::string("the answer is blank, not one of A to E")
                    : "the answer is \"" + glyphs(std::string_view(&answer, 1)) + "\", not one of A to E");
        } else if (scan.choiceCount > 0) {
            // Reached only for a letter A to E in a question with recognised choices. With choices
            // A and B, answer C has index 2, which is not below 2, so it names no choice.
            // Otherwise bit 2 of the mask would tell whether C is blank.
            const int letter = letterIndex(answer);
            const std::string a(1, answer);
            if (letter >= scan.choiceCount) {
                add(finding::kBlankChoice, Severity::Error, r, q,
                    "the answer " + a + " names no choice: the question's choices are A to " +
                        std::string(1, letterOf(scan.choiceCount - 1)));
            } else if (scan.blankChoices & (1u << letter)) {
                add(finding::kBlankChoice, Severity::Error, r, q,
                    "the answer " + a + " names choice " + a + ", which is blank");
            }
        }
        if (!scan.holdsText) add(finding::kEmpty, Severity::Warning, r, q, "all eight lines are blank");
        if (duplicateOf > 0) {
            add(finding::kDuplicate, Severity::Warning, r, q,
                "the same text as question " + std::to_string(duplicateOf) + " (ignoring case and spacing)");
        }
        const int master = scan.masterNumber;
        // This range test also guards the table below, which has one slot for each number up to
        // the limit; slot 0 stays unused.
        if (master < 1 || master > kMostQuestions) {
            add(finding::kMaster, Severity::Warning, r, q,
                "master number " + std::to_string(master) +
                    (master < 1 ? " is below 1" : " is above 32,765"));
        } else if (masterSeen_[master] != 0) {
            add(finding::kMaster, Severity::Warning, r, q,
                "master number " + std::to_string(master) + " is also that of question " +
                    std::to_string(masterSeen_[master]));
        } else {
            // Set only by the first question with the number. If questions 2, 5 and 9 share one,
            // the findings of 5 and 9 both name question 2.
            masterSeen_[master] = q;
        }
        if (scan.controlBytes > 0) {
            add(finding::kControlBytes, Severity::Warning, r, q,
                (scan.controlBytes == 1 ? std::string("a control byte")
                                        : std::to_string(scan.controlBytes) + " control bytes") +
                    " (below 32 or 127), which print as symbols: byte " +
                    std::to_string(scan.firstControlByte) + " on line " +
                    std::to_string(scan.firstControlLine) + ", column " +
                    std::to_string(scan.firstControlColumn) + (scan.controlBytes == 1 ? "" : " first"));
        }
    }

    // For each question (by index), the number of the first question before it with the same text, or 0.
    // One pass over a hash table of the normalised texts' hashes; texts of equal hash are compared.
    // Each question's scan, in parts of 2,048 on the cores: the records are independent.
    void scanQuestions() {
        // Rounded up so that a short last part is counted: 5,000 questions make 3 parts, the last
        // from index 4,096 to 4,999.
        constexpr std::size_t kPart = 2048;
        const std::size_t n = f_.questions.size(), parts = (n + kPart - 1) / kPart;
        // Sized before the work starts: each part then writes only its own elements, so the
        // threads need no lock and the vector never moves under them.
        scans_.resize(n);
        everyPart(parts, static_cast<unsigned>(std::min<std::size_t>(usableCores(), parts)),
                  [this, n](unsigned, std::size_t part) {
                      for (std::size_t i = part * kPart; i < std::min(n, (part + 1) * kPart); ++i)
                          scans_[i] = scanQuestion(f_.record(f_.questions[i]));
                      return true;
                  });
    }

    // Gives, by question index, the number of the earliest question with the same normalised text,
    // or 0. The hash only narrows the search; the texts themselves decide.
    std::vector<int> duplicates() const {
        const std::size_t n = scans_.size();
        std::vector<int> first(n, 0);
        // A power of two, so that a mask can wrap the slot number, and at least twice the
        // questions, so that every probe meets a free slot and ends. 20 questions get 64 slots.
        std::size_t slots = 16;
        while (slots < 2 * n) slots *= 2;
        constexpr std::size_t kFree = static_cast<std::size_t>(-1);
        std::vector<std::size_t> table(slots, kFree);  // question indexes, each the first of its text
        char text[kNormalisedTextMax], other[kNormalisedTextMax];
        for (std::size_t i = 0; i < n; ++i) {
            // Blank questions have a finding of their own and would otherwise all be duplicates of
            // one another.
            if (!scans_[i].holdsText) continue;
            const std::size_t hash = scans_[i].textHash;
            std::size_t slot = hash & (slots - 1);
            std::size_t length = 0;
            bool normalised = false;
            for (; table[slot] != kFree; slot = (slot + 1) & (slots - 1)) {
                const std::size_t j = table[slot];
                if (scans_[j].textHash != hash) continue;
                // Put off until a first equal hash and done once per question, since most probes
                // may never need the text.
                if (!normalised) length = normaliseText(f_.record(f_.questions[i]), text), normalised = true;
                const std::size_t otherLength = normaliseText(f_.record(f_.questions[j]), other);
                if (otherLength == length && std::memcmp(text, other, length) == 0) {
                    first[i] = questionOfRecord(f_.questions[j]);
                    break;
                }
            }
            // The probe stopped either at a free slot, where a new text is entered, or at an equal
            // text, which stays. So the table holds the first question of each text, and a third
            // copy names the first, not the second.
            if (table[slot] == kFree) table[slot] = i;
        }
        return first;
    }

    const FileRecords& f_;
    FileCheck check_;
    std::vector<QuestionScan> scans_;  // of each question, by index
    std::vector<int> masterSeen_;      // by master number: the first question with it
};

}  // namespace

std::string_view severityName(Severity s) {
    switch (s) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        // Leaves the switch for the return below it, which gives the function a value on every
        // path.
        case Severity::Info: break;
    }
    return "info";
}

int FileCheck::count(Severity s) const {
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(), [s](const Finding& f) { return f.severity == s; }));
}

FileCheck checkFile(const FileRecords& records) {
    return Checker(records).run();
}

// The classified records are a temporary that lives until the check returns. The result does not
// depend on them: messages are strings of their own and codes view constants.
FileCheck checkFile(std::string_view fileBytes) {
    return checkFile(classifyRecords(fileBytes));
}

}  // namespace marvent
