/*
 * Writes a hand-in as lines of a name, a blank and a value, closed by a SHA-256 over everything
 * before it, and reads it back. The reader settles first whether the text is a hand-in at all,
 * then whether the digest fits, and parses the fields only after that.
 */
#include "sitting/answer_file.h"

#include <map>

#include "quiz/answer_letter.h"
#include "sitting/digest.h"

namespace marvent {

namespace {

constexpr std::string_view kFirstLine = "MARVENT ANSWERS 1\n";
constexpr std::string_view kCheck = "check ";

}  // namespace

std::string answerFileText(const AnswerFile& a) {
    std::string answers = a.answers;
    for (char& c : answers)
        if (c == ' ') c = '-';
    std::string t(kFirstLine);
    t += "sitting " + a.sitting + "\ncontent " + a.content + "\nversion " + std::to_string(a.version) +
         "\nstudent " + a.student + "\nfinished " + a.finished + "\nanswers " + answers + "\nrecord-name " +
         a.recordName + "\n";
    // The digest covers t with its last newline but without the check line's own label, the same
    // stretch that the reader takes as body.
    return t + std::string(kCheck) + sha256Hex(t) + "\n";
}

std::optional<AnswerFile> readAnswerFile(std::string_view text, AnswerFileFault& fault) {
    fault = AnswerFileFault::NotAnswers;
    // Compares as much of the first line as the text has: a file cut to "MARVENT ANS", or to
    // nothing, passes here and is told as Torn below.
    if (!text.starts_with(kFirstLine.substr(0, std::min(text.size(), kFirstLine.size()))))
        return std::nullopt;
    fault = AnswerFileFault::Torn;
    // Searched from the end, since a student or record name may itself contain the label.
    const std::size_t check = text.rfind(kCheck);
    if (text.size() < kFirstLine.size() || check == std::string_view::npos || !text.ends_with("\n") ||
        (check > 0 && text[check - 1] != '\n'))
        return std::nullopt;
    const std::string_view body = text.substr(0, check);
    // With 64 digits the check line is 71 bytes: less the newline and the 6 of the label, 64
    // remain.
    const std::string_view sum = text.substr(check + kCheck.size(), text.size() - 1 - check - kCheck.size());
    if (sum != sha256Hex(body)) return std::nullopt;

    std::map<std::string, std::string, std::less<>> fields;
    // The body ends with a newline, so find succeeds for each line. A name that comes twice keeps
    // its last value, and an unknown one is ignored.
    for (std::size_t at = kFirstLine.size(); at < body.size();) {
        const std::size_t end = body.find('\n', at);
        const std::string_view line = body.substr(at, end - at);
        at = end + 1;
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) return std::nullopt;
        fields[std::string(line.substr(0, blank))] = std::string(line.substr(blank + 1));
    }
    AnswerFile a;
    const auto field = [&](const char* name) {
        const auto f = fields.find(name);
        return f == fields.end() ? std::string() : f->second;
    };
    a.sitting = field("sitting"), a.content = field("content"), a.student = field("student");
    a.finished = field("finished"), a.answers = field("answers");
    a.recordName = field("record-name");
    const std::string version = field("version");
    // At most two digits, 0 to 99, so stoi cannot throw. A fault from here on is still Torn,
    // although the digest fits.
    if (a.student.empty() || a.answers.empty() || version.empty() || version.size() > 2 ||
        version.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    a.version = std::stoi(version);
    for (char& c : a.answers) {
        if (c == '-')
            c = ' ';
        else if (!isAnswerLetter(c))
            return std::nullopt;
    }
    fault = AnswerFileFault::None;
    return a;
}

}  // namespace marvent
