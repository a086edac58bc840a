// marvent-xml: reads or writes Moodle XML for marvent with pugixml (formats/moodle_xml_helper.h).
//   marvent-xml read [MOST]   the XML's bytes in, the questions (no more than one past MOST) and notes out
//   marvent-xml write [keep-lines]   the questions in, the text and the faults out
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "formats/moodle_xml_helper.h"
#include "formats/moodle_xml_reader.h"
#include "formats/moodle_xml_writer.h"

int main(int argc, char** argv) {
    using namespace marvent;
    const std::string mode = argc >= 2 ? argv[1] : "";
    const bool keepLines = argc == 3 && std::string(argv[2]) == "keep-lines";
    const std::size_t most = mode == "read" && argc == 3 ? std::stoull(argv[2]) : kAllQuestions;
    std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::string answer;
    if (mode == "read") {
        answer = importedInputBytes(readMoodleXml(input, most));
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
        std::fputs("usage: marvent-xml read [MOST] | write [keep-lines]\n", stderr);
        return 2;
    }
    std::cout.write(answer.data(), static_cast<std::streamsize>(answer.size()));
    std::cout.flush();
    return std::cout.fail() ? 1 : 0;
}
