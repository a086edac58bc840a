/*
 * Splits outside text into lines and converts UTF-8 to the file's bytes. LineReader hands out
 * views into the content, so the content must outlive the lines. Characters that cannot be stored
 * are gathered with their columns, and unstorableMessage words them for the user.
 */
#include "formats/input_text.h"

#include <cstdio>

#include "codepage/file_text.h"
#include "codepage/utf8.h"

namespace marvent {

std::string_view withoutByteOrderMark(std::string_view content) {
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    return content;
}

bool LineReader::next(InputLine& line) {
    if (done_ || rest_.empty()) return false;
    const std::size_t end = rest_.find('\n');
    std::string_view text = rest_.substr(0, end);
    // A CR is dropped only in front of an LF; one at the very end of the input stays in the text.
    if (end != std::string_view::npos && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    line = {text, number_++};
    // "a\nb" ends through done_, while "a\n" leaves nothing in rest_, so no empty line follows.
    if (end == std::string_view::npos)
        done_ = true;
    else
        rest_.remove_prefix(end + 1);
    return true;
}

std::vector<InputLine> splitLines(std::string_view content) {
    std::vector<InputLine> lines;
    LineReader reader(content);
    for (InputLine l; reader.next(l);) lines.push_back(l);
    return lines;
}

std::string nestingMessage() {
    return "nested more than " + std::to_string(kMostNesting) + " levels deep";
}

std::string toFileText(std::string_view utf8, std::vector<Unstorable>& bad) {
    std::string out;
    out.reserve(utf8.size());
    int column = 1;
    for (std::size_t pos = 0; pos < utf8.size(); ++column) {
        // The column counts characters, not bytes: a character after a two-byte one is at column
        // 2.
        const Utf8Char c = decodeUtf8(utf8, pos);
        pos += c.length;
        if (!c.valid) {
            bad.push_back({column, c.code, true});
            continue;
        }
        if (auto byte = unicodeToFileByte(c.code)) {
            out += static_cast<char>(*byte);
        } else {
            bad.push_back({column, c.code, false});
        }
    }
    return out;
}

std::string unstorableMessage(const Unstorable& u, std::string_view cannot) {
    if (u.invalidUtf8) return "invalid UTF-8";
    const std::string code = codePointName(u.code);
    std::string shown;
    // Control characters are named by their code alone, as printing them could upset the message.
    if (u.code >= 32 && u.code != 127 && !(u.code >= 0x80 && u.code < 0xA0)) {
        shown = " '";
        appendUtf8(u.code, shown);
        shown += "'";
    }
    return std::string(code).append(shown).append(" ").append(cannot);
}

}  // namespace marvent
