#include "quiz/page_layout.h"

#include <algorithm>
#include <cstdio>

#include "codepage/format_number.h"
#include "codepage/print_zones.h"

namespace marvent {

namespace {

constexpr std::string_view kDateLine = "  DATE __________________  NAME ______________________       PAGE  ";
constexpr std::string_view kCircle = "     CIRCLE THE CORRECT ANSWER      ";
constexpr int kLineWidth = 80;

std::string number(int n) {
    return formatNumber(static_cast<std::int16_t>(n));
}

// A line the printer stream has filled with items: the next item goes to the next print zone, or to
// the next line when no zone is left on this one.
void toNextZone(std::string& line) {
    const int blanks = zoneStep(static_cast<int>(line.size()));
    if (blanks > 0) line.append(blanks, ' ');
}

}  // namespace

std::vector<std::string> testPageHeading(int page, const TestHeading& heading) {
    std::vector<std::string> lines;
    lines.push_back(std::string(kDateLine) + number(page));
    lines.push_back(heading.version);
    const std::string_view subject = heading.subject;
    if (subject.size() <= kLineWidth - kCircle.size()) {
        lines.push_back(std::string(kCircle).append(subject));
    } else {
        lines.emplace_back(kCircle);
        for (std::size_t at = 0; at < subject.size(); at += kLineWidth)
            lines.emplace_back(subject.substr(at, kLineWidth));
    }
    lines.push_back("   " + std::string(76, '='));
    return lines;
}

int testPageBreak(int headingLines) {
    return std::max(1, kPageBreakLines - (headingLines - 4));
}

std::vector<std::string> questionBlock(int n, const Question& q) {
    std::vector<std::string> lines;
    lines.reserve(1 + kQuestionLines);
    lines.push_back(" #" + number(n));
    lines.insert(lines.end(), q.lines.begin(), q.lines.end());
    return lines;
}

std::vector<std::string> keyHeading() {
    return {"QUESTION    ANSWER          MASTER", "   #                          #   "};
}

std::string keyLine(int n, const Question& q) {
    std::string line = "  " + number(n);
    toNextZone(line);
    line += q.answer;
    toNextZone(line);
    line += number(q.masterNumber);
    return line;
}

std::vector<std::string> answerKeyHeading(const KeyFileHeading& heading) {
    std::vector<std::string> lines = {"ANSWER KEY"};
    const std::string_view subject = heading.subject;
    for (std::size_t at = 0; at < subject.size(); at += kLineWidth)
        lines.emplace_back(subject.substr(at, kLineWidth));
    if (heading.version > 0) lines.push_back("VERSION " + std::to_string(heading.version));
    lines.push_back("DATE " + heading.date);
    lines.emplace_back();
    return lines;
}

std::string calendarDate(std::int64_t seconds) {
    // Days since 1970 to a year, month and day of the proleptic Gregorian calendar, in eras of 400 years.
    const std::int64_t z = (seconds >= 0 ? seconds : seconds - 86399) / 86400 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2);
    char text[80];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return text;
}

bool keyBreakAfter(int n) {
    return n == 48 || n == 96 || n == 134 || (n >= 182 && (n - 182) % 48 == 0);
}

std::vector<PrintedPage> layoutTest(const std::vector<Question>& questions, const TestHeading& heading) {
    std::vector<PrintedPage> pages;
    const int count = static_cast<int>(questions.size());
    for (int first = 1; first <= std::max(count, 1); first += kQuestionsPerPage) {
        PrintedPage page;
        page.lines = testPageHeading(static_cast<int>(pages.size()) + 1, heading);
        const int headingLines = static_cast<int>(page.lines.size());
        const int last = std::min(count, first + kQuestionsPerPage - 1);
        for (int n = first; n <= last; ++n) {
            for (std::string& l : questionBlock(n, questions[n - 1])) page.lines.push_back(std::move(l));
        }
        if (last < count) page.breakLines = testPageBreak(headingLines);
        pages.push_back(std::move(page));
    }
    return pages;
}

std::vector<PrintedPage> layoutKey(const std::vector<Question>& questions,
                                   const std::vector<std::string>& firstLines) {
    std::vector<PrintedPage> pages(1);
    pages[0].lines = firstLines;
    for (std::string& l : keyHeading()) pages[0].lines.push_back(std::move(l));
    const int count = static_cast<int>(questions.size());
    for (int n = 1; n <= count; ++n) {
        if (keyGroupStarts(n)) pages.back().lines.emplace_back();
        pages.back().lines.push_back(keyLine(n, questions[n - 1]));
        if (keyBreakAfter(n) && n < count) {
            pages.back().breakLines = kPageBreakLines;
            pages.emplace_back();
        }
    }
    if (count > 0 && keyBreakAfter(count)) {
        pages.back().breakLines = kPageBreakLines;
    } else if (keyGroupStarts(count + 1)) {
        pages.back().lines.emplace_back();
    }
    return pages;
}

std::string printedText(const std::vector<PrintedPage>& pages) {
    std::string out;
    for (const PrintedPage& page : pages) {
        for (const std::string& line : page.lines) out.append(line).append("\r\n");
        for (int i = 0; i < page.breakLines; ++i) out.append("\r\n");
    }
    return out;
}

}  // namespace marvent
