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
        const VersionQuestion& q = version.questions[p];
        out += csvRow({number, std::to_string(p + 1), std::to_string(q.fileNumber),
                       std::to_string(q.question.masterNumber), fileTextToUtf8(q.question.answer),
                       q.choiceLetters});
    }
    return out;
}

}  // namespace marvent
