/*
 * Writes the answer key as CSV, the heading apart from the rows so that several versions can
 * follow one heading. The lists of a version are read in step by position, so fileNumbers needs an
 * entry for each question.
 */
#include "formats/version_keys.h"

#include "codepage/file_text.h"
#include "formats/csv.h"

namespace marvent {

std::string versionKeysHeading() {
    return csvRow({"version", "position", "question", "master", "answer", "choices"});
}

std::string versionKeyRows(const Version& version) {
    std::string out;
    const std::string number = std::to_string(version.number);
    for (std::size_t p = 0; p < version.questions.size(); ++p) {
        const Question& q = version.questions[p];
        // csvRow's fields one by one, without a list of them for every row.
        out.append(number).append(",");
        out.append(std::to_string(p + 1)).append(",");
        out.append(std::to_string(version.fileNumbers[p])).append(",");
        out.append(std::to_string(q.masterNumber)).append(",");
        out.append(csvField(fileTextToUtf8(q.answer))).append(",");
        // Without letters the field stays empty after its comma, keeping six fields.
        if (!version.choiceLetters.empty()) out.append(csvField(version.choiceLetters[p]));
        out.append("\r\n");
    }
    return out;
}

}  // namespace marvent
