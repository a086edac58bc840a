// marvent-xml: reads or writes Moodle XML for marvent with pugixml (formats/moodle_xml_helper.h).
//   marvent-xml read    the XML's bytes in, the questions and notes out
//   marvent-xml read folding   the same, with the folding of the command (formats/text_folding.h) in and
//                       what it wanted and folded out
//   marvent-xml write [keep-lines]   the questions in, the text and the faults out
#include <cstdio>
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
std::string readMoodleXmlWithFolding(std::string_view request) {
    using namespace marvent;
    WireReader r(request);
    const std::string bytes = r.text(), table = r.text();
    TextFolding folding;
    if (!r.ok() || !r.atEnd() || !readFoldingBytes(table, folding)) return "";
    WireWriter answer;
    answer.text(importedInputBytes(readMoodleXml(bytes, &folding)));
    answer.text(foldUseBytes(folding));
    return answer.take();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace marvent;
    const std::string mode = argc >= 2 ? argv[1] : "";
    const bool keepLines = argc == 3 && std::string(argv[2]) == "keep-lines";
    std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::string answer;
    if (mode == "read" && argc == 3 && std::string(argv[2]) == "folding") {
        answer = readMoodleXmlWithFolding(input);
        if (answer.empty()) {
            std::fputs("marvent-xml: malformed request\n", stderr);
            return 1;
        }
    } else if (mode == "read") {
        answer = importedInputBytes(readMoodleXml(input));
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
        std::fputs("usage: marvent-xml read | write [keep-lines]\n", stderr);
        return 2;
    }
    std::cout.write(answer.data(), static_cast<std::streamsize>(answer.size()));
    std::cout.flush();
    return std::cout.fail() ? 1 : 0;
}
