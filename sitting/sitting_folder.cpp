/*
 * Makes and reads the parts of a sitting folder: questions stripped of the teacher's fields, a
 * digest over the question files, and the manifest as lines of a key, a blank and a value.
 * manifestText and readManifest must agree on the first line and the keys. The reader checks
 * values as they come and, at the end, whether the needed ones were there.
 */
#include "sitting/sitting_folder.h"

#include <cstdio>

#include "sitting/digest.h"

namespace marvent {

namespace {

constexpr std::string_view kFirstLine = "MARVENT SITTING 1";

// Upper-case digits are refused, in keeping with the lower case that sha256Hex writes.
bool isHex(std::string_view s, std::size_t length) {
    return s.size() == length && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Six digits at most keep stoi within int; the limit is applied afterwards, so with 99 as the
// most, 99 passes and 100 gives nothing. Signs and blanks are refused too.
std::optional<int> number(std::string_view s, int most) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const int n = std::stoi(std::string(s));
    return n <= most ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

std::string versionFileName(int version) {
    char name[24];
    std::snprintf(name, sizeof name, "VERSION-%02d.DAT", version);
    return name;
}

Quiz keyFree(const Quiz& quiz) {
    Quiz free;
    free.questions.reserve(quiz.questions.size());
    for (const Question& q : quiz.questions) {
        // Starts from a blank question and copies in what may be shown, so a field added to
        // Question later stays out until it is named here.
        Question shown;
        shown.lines = q.lines;
        shown.masterNumber = q.masterNumber;
        free.questions.push_back(std::move(shown));
    }
    return free;
}

std::string sittingContent(const std::vector<int>& versions, const std::vector<std::string>& files) {
    std::string all = "MARVENT SITTING CONTENT\n";
    // The size marks where each file ends: without it, one file holding text like a version line
    // could give the same digest as two files.
    for (std::size_t i = 0; i < versions.size() && i < files.size(); ++i)
        all += "version " + std::to_string(versions[i]) + " " + std::to_string(files[i].size()) + "\n" +
               files[i];
    return sha256Hex(all);
}

std::string manifestText(const SittingManifest& m) {
    std::string t(kFirstLine);
    t += "\nid " + m.id + "\ncontent " + m.content + "\nquestions " + std::to_string(m.questions) +
         "\nminutes " + std::to_string(m.minutes) + "\nversions";
    for (int v : m.versions) t += " " + std::to_string(v);
    t += "\nkiosk-account " + m.kioskAccount + "\nkiosk-code " + m.kioskCode + "\n";
    return t;
}

std::optional<SittingManifest> readManifest(std::string_view text, std::string& fault) {
    SittingManifest m;
    bool first = true, seenId = false, seenContent = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a newline is still read.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (first) {
            if (line != kFirstLine) {
                fault = "not a sitting folder's manifest (its first line is not \"" +
                        std::string(kFirstLine) + "\")";
                return std::nullopt;
            }
            first = false;
            continue;
        }
        const std::size_t blank = line.find(' ');
        const std::string_view key = line.substr(0, blank);
        // A line without a blank is all key, with an empty value.
        const std::string_view value = blank == std::string_view::npos ? "" : line.substr(blank + 1);
        bool good = true;
        if (key == "id") {
            good = isHex(value, 32), m.id = value, seenId = true;
        } else if (key == "content") {
            good = isHex(value, 64), m.content = value, seenContent = true;
        } else if (key == "questions") {
            const auto n = number(value, kMostQuestions);
            good = n && *n > 0, m.questions = n.value_or(0);
        } else if (key == "minutes") {
            const auto n = number(value, 24 * 60);
            // Unlike the number of questions, 0 is allowed here; the most is 1440, one day.
            good = n.has_value(), m.minutes = n.value_or(0);
        } else if (key == "versions") {
            for (std::size_t p = 0; p < value.size() && good;) {
                std::size_t q = value.find(' ', p);
                if (q == std::string_view::npos) q = value.size();
                const auto n = number(value.substr(p, q - p), 99);
                // The versions must run up from 0 without a gap: "0 1 2" passes, "0 2" and "1 2"
                // do not. Two blanks in a row give an empty number, which is refused.
                good = n && (m.versions.empty() ? *n == 0 : *n == m.versions.back() + 1);
                if (n) m.versions.push_back(*n);
                p = q + 1;
            }
        } else if (key == "kiosk-account") {
            m.kioskAccount = value;
        } else if (key == "kiosk-code") {
            m.kioskCode = value;
        }
        // A key that matched no branch leaves good set, so unknown lines are skipped.
        if (!good) {
            fault = "its line \"" + std::string(key) + "\" does not hold a value it can have";
            return std::nullopt;
        }
    }
    // An empty text leaves first set. An empty versions line passes the loop and is caught here,
    // while minutes and the kiosk lines may be absent and keep their defaults.
    if (first || !seenId || !seenContent || m.questions == 0 || m.versions.empty()) {
        fault = "the manifest is incomplete";
        return std::nullopt;
    }
    return m;
}

}  // namespace marvent
