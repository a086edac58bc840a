// marvent-fold: the nearest text of code page 437 for characters that it lacks, with ICU's transliterator
// (dashes to -, other spaces to a blank, then Any-Latin and Latin-ASCII). It reads the characters, each on
// a line of its own, and writes for each "L" (a letter of any script) or "S" (anything else), a tab, its
// fold (empty when nothing gives one that the code page holds) and a line end (formats/text_folding.h).
// marvent runs it only when a command meets such characters, so that marvent itself links no ICU.
//   marvent-fold nfc   the text in, its Unicode NFC out (a name typed with combining marks)
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "codepage/file_text.h"
#include "codepage/utf8.h"

namespace {

constexpr const char* kRules =
    "[\\u2010-\\u2015\\u2212\\u2E3A\\u2E3B\\uFE58\\uFE63\\uFF0D] > '-';"
    "[\\u2000-\\u200A\\u202F\\u205F\\u3000] > ' ';"
    "\\u00D7 > x;"
    "::Any-Latin; ::Latin-ASCII;";

// `utf8` when every character of it is one the code page holds (and no control code); empty otherwise.
std::string storable(const std::string& utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const marvent::Utf8Char c = marvent::decodeUtf8(utf8, pos);
        if (!c.valid || c.code < 32 || c.code == 127 || !marvent::unicodeToFileByte(c.code)) return "";
        pos += c.length;
    }
    return utf8;
}

}  // namespace

int main(int argc, char** argv) {
    UErrorCode status = U_ZERO_ERROR;
    if (argc == 2 && std::string(argv[1]) == "nfc") {
        const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
        if (U_FAILURE(status)) return 3;
        const icu::UnicodeString composed = nfc->normalize(icu::UnicodeString::fromUTF8(input), status);
        if (U_FAILURE(status)) return 3;
        std::string out;
        composed.toUTF8String(out);
        std::cout << out << std::flush;
        return std::cout ? 0 : 3;
    }
    UParseError where;
    std::unique_ptr<icu::Transliterator> fold(icu::Transliterator::createFromRules(
        "marvent-fold", icu::UnicodeString::fromUTF8(kRules), UTRANS_FORWARD, where, status));
    if (U_FAILURE(status) || !fold) {
        std::cerr << "marvent-fold: the transliterator cannot be made: " << u_errorName(status) << "\n";
        return 3;
    }
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::string out;
    for (std::size_t pos = 0; pos < input.size();) {
        std::size_t end = input.find('\n', pos);
        if (end == std::string::npos) end = input.size();
        const std::string line = input.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty()) continue;
        const marvent::Utf8Char c = marvent::decodeUtf8(line, 0);
        icu::UnicodeString text(static_cast<UChar32>(c.code));
        fold->transliterate(text);
        std::string folded;
        text.toUTF8String(folded);
        out += u_isalpha(static_cast<UChar32>(c.code)) ? 'L' : 'S';
        out += '\t';
        if (c.valid && folded != line.substr(0, c.length)) out += storable(folded);
        out += '\n';
    }
    std::cout << out << std::flush;
    return std::cout ? 0 : 3;
}
