// marvent-xml: reads or writes Moodle XML for marvent with pugixml (formats/moodle_xml_helper.h).
//   marvent-xml read [most=N]   the XML's bytes in, the questions (no more than one past N) and notes
//                       out
//   marvent-xml read [most=N] folding   the same, with the folding of the command
//                       (formats/text_folding.h) in and what it wanted and folded out
//   marvent-xml write [keep-lines]   the questions in, the text and the faults out
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "formats/moodle_xml_helper.h"
#include "formats/moodle_xml_reader.h"
#include "formats/moodle_xml_writer.h"
#include "formats/text_folding.h"
#include "quizfile/helper_wire.h"

namespace {

// The helper's end of a read with folding; empty when the request is malformed.
std::string readMoodleXmlWithFolding(std::string_view request, std::size_t most) {
    using namespace marvent;
    WireReader r(request);
    const std::string bytes = r.text(), table = r.text();
    TextFolding folding;
    if (!r.ok() || !r.atEnd() || !readFoldingBytes(table, folding)) return "";
    WireWriter answer;
    answer.text(importedInputBytes(readMoodleXml(bytes, &folding, most)));
    answer.text(foldUseBytes(folding));
    return answer.take();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace marvent;
    const std::string mode = argc >= 2 ? argv[1] : "";
    const bool keepLines = argc == 3 && std::string(argv[2]) == "keep-lines";
    // read's words: most=N, folding.
    std::size_t most = kAllQuestions;
    bool folding = false;
    for (int i = 2; mode == "read" && i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "folding") folding = true;
        if (word.starts_with("most=")) most = std::strtoull(word.c_str() + 5, nullptr, 10);
    }
    std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::string answer;
    if (mode == "read" && folding) {
        answer = readMoodleXmlWithFolding(input, most);
        if (answer.empty()) {
            std::fputs("marvent-xml: malformed request\n", stderr);
            return 1;
        }
    } else if (mode == "read") {
        answer = importedInputBytes(readMoodleXml(input, nullptr, most));
    } else if (mode == "write") {
        Quiz quiz;
        if (!readQuestionsBytes(input, quiz.questions)) {
            std::fputs("marvent-xml: malformed questions\n", stderr);
            return 1;
        }
        std::vector<ExportFault> faults;
        std::string text = writeMoodleXml(quiz, faults, keepLines);
        answer = exportBytes(text, faults);
    } else {
        std::fputs("usage: marvent-xml read [most=N] [folding] | write [keep-lines]\n", stderr);
        return 2;
    }
    std::cout.write(answer.data(), static_cast<std::streamsize>(answer.size()));
    std::cout.flush();
    return std::cout.fail() ? 1 : 0;
}
