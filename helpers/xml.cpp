// marvent-xml: reads Moodle XML for marvent with pugixml (formats/moodle_xml_helper.h).
//   marvent-xml read [most=N]   the XML's bytes in, the questions (no more than one past N) and notes
//                       out
//   marvent-xml read [most=N] folding   the same, with the folding of the command
//                       (formats/text_folding.h) in and what it wanted and folded out
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/moodle_xml_helper.h"
#include "formats/moodle_xml_reader.h"
#include "formats/text_folding.h"
#include "quizfile/helper_wire.h"

namespace {

// `bytes` read with readMoodleXml, each question written to `w` as the reader hands it over, no more than
// one past `most` (its place is told), then the notes and the header.
void readMoodleXmlInto(std::string_view bytes, marvent::TextFolding* folding, std::size_t most,
                       marvent::WireWriter& w) {
    using namespace marvent;
    std::size_t written = 0;
    const ImportedInput in = readMoodleXml(bytes, folding, most, [&](ImportedQuestion&& q) {
        writeImportedQuestion(w, q);
        return ++written <= most;
    });
    writeImportedEnd(w, in);
}

// The whole of standard input, read in large blocks (a stream read byte by byte took most of the time).
bool readAll(std::string& into) {
    constexpr std::size_t kBlock = 1 << 20;
    std::size_t held = 0;
    for (;;) {
        if (into.size() < held + kBlock) into.resize(held + kBlock);
        const ssize_t n = ::read(0, into.data() + held, kBlock);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        held += static_cast<std::size_t>(n);
    }
    into.resize(held);
    return true;
}

bool writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(1, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The helper's end of a read with folding; empty when the request is malformed.
std::string readMoodleXmlWithFolding(std::string_view request, std::size_t most) {
    using namespace marvent;
    WireReader r(request);
    const std::string_view bytes = r.textView();
    const std::string table = r.text();
    TextFolding folding;
    if (!r.ok() || !r.atEnd() || !readFoldingBytes(table, folding)) return "";
    WireWriter answer;
    readMoodleXmlInto(bytes, &folding, most, answer);
    answer.text(foldUseBytes(folding));
    return answer.take();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace marvent;
    const std::string mode = argc >= 2 ? argv[1] : "";
    // read's words: most=N, folding.
    std::size_t most = kAllQuestions;
    bool folding = false;
    for (int i = 2; mode == "read" && i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "folding") folding = true;
        if (word.starts_with("most=")) most = std::strtoull(word.c_str() + 5, nullptr, 10);
    }
    std::string input;
    if (!readAll(input)) {
        std::fputs("marvent-xml: standard input cannot be read\n", stderr);
        return 1;
    }
    std::string answer;
    if (mode == "read" && folding) {
        answer = readMoodleXmlWithFolding(input, most);
        if (answer.empty()) {
            std::fputs("marvent-xml: malformed request\n", stderr);
            return 1;
        }
    } else if (mode == "read") {
        WireWriter w;
        readMoodleXmlInto(input, nullptr, most, w);
        answer = w.take();
    } else {
        std::fputs("usage: marvent-xml read [most=N] [folding]\n", stderr);
        return 2;
    }
    return writeAll(answer) ? 0 : 1;
}
