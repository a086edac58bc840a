// The file's text as Unicode both ways, and UTF-8 input with its faults located.
#include "codepage/file_text.h"

#include <gtest/gtest.h>

#include "codepage/utf8.h"
#include "formats/input_text.h"
#include "formats/source_text.h"

namespace marvent {
namespace {

// The round trip over all 256 bytes also proves that no two share a character.
TEST(FileText, EveryByteHasOneCharacterAndBack) {
    for (int b = 0; b < 256; ++b) {
        const char32_t c = fileByteToUnicode(static_cast<std::uint8_t>(b));
        ASSERT_EQ(unicodeToFileByte(c), std::optional<std::uint8_t>(b)) << b;
        std::string utf8;
        appendUtf8(c, utf8);
        const Utf8Char back = decodeUtf8(utf8, 0);
        ASSERT_TRUE(back.valid);
        EXPECT_EQ(back.code, c);
        EXPECT_EQ(back.length, utf8.size());
    }
    // Control codes become their pictures here, and unicodeToFileByte takes them back, unlike
    // unicodeToCp437, which refuses them.
    EXPECT_EQ(fileTextToUtf8("\x01\x7F\xC9"), "\u263A\u2302\u2554");
}

// In turn: a lone continuation byte, two overlong forms, a surrogate, a code above U+10FFFF and a
// sequence cut short. A length of 1 lets a caller go on at the very next byte.
TEST(Utf8, MalformedSequencesAreOneByteEach) {
    for (std::string_view bad :
         {"\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        const Utf8Char c = decodeUtf8(bad, 0);
        EXPECT_FALSE(c.valid);
        EXPECT_EQ(c.length, 1u);
    }
}

// A place is the line and the column in characters counted from the line's start, on lines of any
// length (short and empty ones too), with characters of several bytes and malformed bytes, asked for in any
// order, and back.
TEST(SourceText, PlacesOnLongLinesInAnyOrder) {
    std::string text;
    for (int i = 0; i < 6000; ++i) {
        if (i >= 2000 && i < 3500) {  // ASCII alone, in lines of many lengths: read many bytes at a time
            text += i % 37 == 0 || i % 23 == 0 ? '\n' : 'a';
            continue;
        }
        text += i % 7 == 0 ? "\u0141" : i % 11 == 0 ? "\U0001F600" : "a";
        if (i % 1999 == 0) text += '\n';
        if (i % 501 == 0) text += "\xE2\x82";                              // cut short: two characters
        if (i > 4000 && i % 5 == 0) text += i % 3 == 0 ? "\n\n\n" : "\n";  // short lines, and empty ones
    }
    struct Expected {
        std::size_t offset;
        TextPlace place;
    };
    std::vector<Expected> expected;
    TextPlace at;
    for (std::size_t pos = 0; pos <= text.size();) {
        expected.push_back({pos, at});
        if (pos == text.size()) break;
        if (text[pos] == '\n') {
            at = {at.line + 1, 1};
            ++pos;
        } else {
            ++at.column;
            pos += decodeUtf8(text, pos).length;
        }
    }
    const SourceText src(text);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const Expected& e = expected[(k * 7919) % expected.size()];  // far back and forth
        const TextPlace p = src.place(e.offset);
        ASSERT_EQ(p.line, e.place.line) << e.offset;
        ASSERT_EQ(p.column, e.place.column) << e.offset;
        ASSERT_EQ(src.offsetOf(e.place), e.offset) << e.offset;
    }
    const TextPlace last = expected.back().place;
    EXPECT_EQ(src.offsetOf({last.line + 1, 1}), text.size());
    EXPECT_EQ(src.offsetOf({1, 100000}), text.find('\n'));
}

// Printable ASCII is taken many bytes at a time: a character that is not is found wherever it lies.
TEST(StorableText, CharactersBetweenPrintableRunsWhereverTheyLie) {
    for (std::size_t n = 0; n < 40; ++n) {
        const std::string text = std::string(n, 'a') + "\u00e9" + std::string(n % 19, 'b') + "\u0141c";
        const SourceText src(text);
        std::vector<ImportNote> notes;
        EXPECT_EQ(StorableText(src, 0, text.size(), notes).line(text),
                  std::string(n, 'a') + "\x82" + std::string(n % 19, 'b') + "c");
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].place.column, static_cast<int>(n + n % 19) + 2);
    }
}

// The mark and the line ends are not part of the text, and a last line without an end still
// counts.
TEST(InputText, LinesBomAndLineEnds) {
    const auto lines = splitLines("\xEF\xBB\xBFone\r\ntwo\n\nthree");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "one");
    EXPECT_EQ(lines[2].text, "");
    EXPECT_EQ(lines[3].number, 4);
    EXPECT_TRUE(splitLines("").empty());
}

TEST(InputText, UnstorableCharactersAreLocatedByCharacter) {
    std::vector<Unstorable> bad;
    // Unstorable characters are left out of the result. Columns count characters, so the byte FF
    // is in column 4 although é and U+0141 take two bytes each.
    EXPECT_EQ(toFileText("é\u0141x\xFF", bad), "\x82x");
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_EQ(bad[0].column, 2);
    EXPECT_EQ(unstorableMessage(bad[0]), "U+0141 '\u0141' cannot be stored in QUIZ.DAT");
    EXPECT_EQ(bad[1].column, 4);
    EXPECT_EQ(unstorableMessage(bad[1]), "invalid UTF-8");
}

}  // namespace
}  // namespace marvent
