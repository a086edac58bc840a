/*
 * Lays out the test and its key as pages of lines, and turns pages into printer text. eachTestPage
 * and eachKeyPage do the paging: they fill one reused page through PageLines, set its break and
 * hand it to the caller. layoutTest and layoutKey run them over a vector and keep a copy of every
 * page. The functions that return a single heading, block or line serve callers that print piece
 * by piece, and share the writers of the heading and the key line with the paged path.
 */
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

// The lines of a page written in place: each next line is a string of the page's, emptied, so that the
// strings of one page are used again for the next.
class PageLines {
  public:
    // Only a reference is kept, so the vector must outlive this object.
    explicit PageLines(std::vector<std::string>& lines) : lines_(lines) {}
    // The returned reference holds until the following call, which may grow the vector and move
    // its strings.
    std::string& next() {
        if (used_ == lines_.size()) lines_.emplace_back();
        std::string& line = lines_[used_++];
        line.clear();
        return line;
    }
    int size() const { return static_cast<int>(used_); }
    // The page is whole: strings beyond its lines go, and the next line begins the next page.
    void end() {
        // Without the resize, a page shorter than the one before would still show that page's last
        // lines.
        lines_.resize(used_);
        used_ = 0;
    }

  private:
    std::vector<std::string>& lines_;
    std::size_t used_ = 0;
};

void writeHeading(int page, const TestHeading& heading, PageLines& lines) {
    lines.next().assign(kDateLine).append(number(page));
    lines.next().assign(heading.version);
    const std::string_view subject = heading.subject;
    // 80 less the 36 characters of kCircle leaves 44 for the subject. One of 100 bytes goes below
    // in lines of 80 and 20, which makes a heading of six lines.
    if (subject.size() <= kLineWidth - kCircle.size()) {
        lines.next().assign(kCircle).append(subject);
    } else {
        lines.next().assign(kCircle);
        for (std::size_t at = 0; at < subject.size(); at += kLineWidth)
            lines.next().assign(subject.substr(at, kLineWidth));
    }
    lines.next().assign("   ").append(76, '=');
}

void writeKeyLine(int n, const Question& q, std::string& line) {
    line.assign("  ").append(number(n));
    toNextZone(line);
    line += q.answer;
    toNextZone(line);
    line += number(q.masterNumber);
}

}  // namespace

std::vector<std::string> testPageHeading(int page, const TestHeading& heading) {
    std::vector<std::string> lines;
    PageLines out(lines);
    writeHeading(page, heading, out);
    return lines;
}

int testPageBreak(int headingLines) {
    // A full page has 54 question lines: 4 + 54 + 8 = 66, and under a six-line heading 6 + 54 + 6
    // = 66. From a heading of 11 lines on, the break stays at 1.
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
    std::string line;
    writeKeyLine(n, q, line);
    return line;
}

std::vector<std::string> answerKeyHeading(const KeyFileHeading& heading) {
    std::vector<std::string> lines = {"ANSWER KEY"};
    const std::string_view subject = heading.subject;
    // An empty subject adds no line, as the loop does not run.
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
    // Years here begin in March, which puts the leap day at the very end of a year, where it
    // cannot shift the months.
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so 10 and 11 are January and February and belong to the next
    // calendar year. For second 0, doy is 306, mp is 10 and day is 1: 1 January, with 1969 raised
    // to 1970.
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2);
    char text[80];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return text;
}

bool keyBreakAfter(int n) {
    // From 182 on the breaks follow at 230, 278 and so on.
    return n == 48 || n == 96 || n == 134 || (n >= 182 && (n - 182) % 48 == 0);
}

void eachTestPage(std::size_t count, const QuestionAt& question, const TestHeading& heading,
                  const TakePage& take) {
    PrintedPage page;
    PageLines lines(page.lines);
    const int last = static_cast<int>(count);
    // The max lets the loop run once for a test of no questions, which yields a page with the
    // heading alone.
    for (int first = 1, pageNumber = 1; first <= std::max(last, 1);
         first += kQuestionsPerPage, ++pageNumber) {
        writeHeading(pageNumber, heading, lines);
        // Read before the questions are added, since size() counts every line of the page so far.
        const int headingLines = lines.size();
        const int end = std::min(last, first + kQuestionsPerPage - 1);
        for (int n = first; n <= end; ++n) {
            // The question's lines are copied before the next one is asked for, so the source may
            // reuse a single Question.
            const Question& q = question(static_cast<std::size_t>(n - 1));
            lines.next().assign(" #").append(number(n));
            for (const std::string& l : q.lines) lines.next().assign(l);
        }
        lines.end();
        // Seven questions make a page of six with a break and a page of one without.
        page.breakLines = end < last ? testPageBreak(headingLines) : 0;
        take(page);
    }
}

std::vector<PrintedPage> layoutTest(const std::vector<Question>& questions, const TestHeading& heading) {
    std::vector<PrintedPage> pages;
    eachTestPage(
        questions.size(), [&questions](std::size_t i) -> const Question& { return questions[i]; }, heading,
        [&pages](const PrintedPage& page) { pages.push_back(page); });
    return pages;
}

// The first lines and the key's heading go on the first page only; later pages begin directly with
// key lines.
void eachKeyPage(std::size_t count, const QuestionAt& question, const std::vector<std::string>& firstLines,
                 const TakePage& take) {
    PrintedPage page;
    PageLines lines(page.lines);
    for (const std::string& l : firstLines) lines.next().assign(l);
    for (const std::string& l : keyHeading()) lines.next().assign(l);
    const int last = static_cast<int>(count);
    for (int n = 1; n <= last; ++n) {
        if (keyGroupStarts(n)) lines.next();
        writeKeyLine(n, question(static_cast<std::size_t>(n - 1)), lines.next());
        // A break due after the last question is left to the code behind the loop, which would
        // otherwise hand over an additional empty page.
        if (keyBreakAfter(n) && n < last) {
            lines.end();
            page.breakLines = kPageBreakLines;
            take(page);
        }
    }
    page.breakLines = 0;
    // The last page ends in one of three ways: 48 questions end with a page break, 45 with an
    // empty line because a group is complete, 47 with neither. No questions also give the empty
    // line, as 1 starts a group.
    if (last > 0 && keyBreakAfter(last)) {
        page.breakLines = kPageBreakLines;
    } else if (keyGroupStarts(last + 1)) {
        lines.next();
    }
    // Must come after the possible empty line and before take, since it fixes the lines that the
    // page holds.
    lines.end();
    take(page);
}

std::vector<PrintedPage> layoutKey(const std::vector<Question>& questions,
                                   const std::vector<std::string>& firstLines) {
    std::vector<PrintedPage> pages;
    eachKeyPage(
        questions.size(), [&questions](std::size_t i) -> const Question& { return questions[i]; }, firstLines,
        [&pages](const PrintedPage& page) { pages.push_back(page); });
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
