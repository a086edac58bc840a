// The key decoder fed the byte forms of xterm, VT220, rxvt and the Linux console, as tables.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvent {
namespace {

KeyEvent ch(int c) {
    return KeyEvent::press(Key::character(static_cast<std::uint8_t>(c)));
}
KeyEvent ext(int s) {
    return KeyEvent::press(Key::extendedKey(static_cast<std::uint8_t>(s)));
}
const KeyEvent kRefused = KeyEvent::refused();

std::string show(const std::vector<KeyEvent>& events) {
    std::string s;
    for (const KeyEvent& e : events) {
        if (e.kind == KeyEvent::Refused)
            s += "refused ";
        else if (e.key.extended())
            s += "ext" + std::to_string(e.key.scan) + " ";
        else
            s += "ch" + std::to_string(e.key.ch) + " ";
    }
    return s;
}

struct Case {
    std::string bytes;
    std::vector<KeyEvent> expect;
    bool expire = false;  // the escape wait passes after the bytes
};

void run(const std::vector<Case>& cases, std::vector<TerminalKey> terminalKeys = {}) {
    for (const Case& c : cases) {
        KeyDecoder d(terminalKeys);
        std::vector<KeyEvent> out;
        d.feed(c.bytes, out);
        if (c.expire) d.expire(out);
        std::string printable;
        for (unsigned char b : c.bytes)
            printable +=
                b >= 0x20 && b < 0x7F ? std::string(1, static_cast<char>(b)) : "\\x" + std::to_string(b);
        EXPECT_EQ(show(out), show(c.expect)) << printable;
        EXPECT_FALSE(d.waiting() && c.expire) << printable;
    }
}

TEST(KeyDecoder, OrdinaryKeys) {
    run({
        {"a", {ch('a')}},
        {"Zz9 ", {ch('Z'), ch('z'), ch('9'), ch(' ')}},
        {"\r", {ch(13)}},
        {"\x7f", {ch(8)}},  // DEL, the Backspace of most terminals
        {"\b", {ch(8)}},
        {"\t", {ch(9)}},
        {"\x03", {ch(3)}},  // Ctrl+C is an ordinary character
        {"\n", {ch(10)}},
        {std::string(1, '\0'), {ext(3)}},
    });
}

TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
    run({
        {"\x1b[A", {ext(72)}},
        {"\x1bOA", {ext(72)}},
        {"\x1b[B", {ext(80)}},
        {"\x1bOB", {ext(80)}},
        {"\x1b[C", {ext(77)}},
        {"\x1b[D", {ext(75)}},
        {"\x1bOD", {ext(75)}},
        {"\x1b[H", {ext(71)}},
        {"\x1bOH", {ext(71)}},
        {"\x1b[1~", {ext(71)}},
        {"\x1b[7~", {ext(71)}},
        {"\x1b[F", {ext(79)}},
        {"\x1bOF", {ext(79)}},
        {"\x1b[4~", {ext(79)}},
        {"\x1b[8~", {ext(79)}},
        {"\x1b[2~", {ext(82)}},
        {"\x1b[3~", {ext(83)}},
        {"\x1b[5~", {ext(73)}},
        {"\x1b[6~", {ext(81)}},
        // Ctrl forms: xterm's ;5 and rxvt's own
        {"\x1b[1;5D", {ext(115)}},
        {"\x1b[1;5C", {ext(116)}},
        {"\x1b[1;5F", {ext(117)}},
        {"\x1b[1;5H", {ext(119)}},
        {"\x1bOd", {ext(115)}},
        {"\x1bOc", {ext(116)}},
        {"\x1b[8^", {ext(117)}},
        // other modifiers give the plain key
        {"\x1b[1;2A", {ext(72)}},
        {"\x1b[a", {ext(72)}},
        {"\x1b[1;3B", {ext(80)}},
        {"\x1b[3;5~", {ext(83)}},
        {"\x1b[Z", {ext(15)}},
        // the keypad in application mode
        {"\x1bOM", {ch(13)}},
        {"\x1bOp", {ch('0')}},
        {"\x1bOk", {ch('+')}},
    });
}

TEST(KeyDecoder, FunctionKeysAndTheirShiftCtrlAndAltForms) {
    run({
        {"\x1bOP", {ext(59)}},
        {"\x1b[11~", {ext(59)}},
        {"\x1b[[A", {ext(59)}},
        {"\x1bOS", {ext(62)}},
        {"\x1b[14~", {ext(62)}},
        {"\x1b[[D", {ext(62)}},
        {"\x1b[15~", {ext(63)}},
        {"\x1b[[E", {ext(63)}},
        {"\x1b[17~", {ext(64)}},
        {"\x1b[21~", {ext(68)}},
        {"\x1b[1;2P", {ext(84)}},
        {"\x1bO2P", {ext(84)}},
        {"\x1b[1;5S", {ext(97)}},
        {"\x1b[15;2~", {ext(88)}},
        {"\x1b[15;5~", {ext(98)}},
        {"\x1b[15;3~", {ext(108)}},
        {"\x1b[15;6~", {ext(98)}},
        {"\x1b[15;9~", {ext(108)}},
        {"\x1b[21;2~", {ext(93)}},
        {"\x1b[21;5~", {ext(103)}},
        {"\x1b[21;3~", {ext(113)}},
        // rxvt and the Linux console: Shift+F1..F10 are F11..F20; ^ is Ctrl, @ Ctrl+Shift
        {"\x1b[23~", {ext(84)}},
        {"\x1b[28~", {ext(88)}},
        {"\x1b[34~", {ext(93)}},
        {"\x1b[15^", {ext(98)}},
        {"\x1b[21^", {ext(103)}},
        {"\x1b[28@", {ext(98)}},
        // Alt sent as an Esc before the key's sequence
        {"\x1b\x1b[15~", {ext(108)}},
        {"\x1b\x1b[21~", {ext(113)}},
        {"\x1b\x1b[A", {ext(72)}},
    });
}

TEST(KeyDecoder, ALoneEscIsToldFromASequenceByTheWait) {
    run({
        {"\x1b", {}},  // still waiting
        {"\x1b", {ch(27)}, true},
        {"\x1b\x1b", {ch(27), ch(27)}, true},
        {"\x1b\x1b\x1b", {ch(27), ch(27), ch(27)}, true},
        {"\x1b\r", {ch(27), ch(13)}},
        {"\x1b[", {ch(27), ch('[')}, true},
        {"\x1bO", {ext(24)}, true},  // Alt+O
        {"\x1bx", {ext(45)}},        // Alt+X
        {"\x1b"
         "1",
         {ext(120)}},          // Alt+1
        {"\x1b[1", {}, true},  // a torn sequence is dropped
        {"\x1b[Aab", {ext(72), ch('a'), ch('b')}},
    });
}

TEST(KeyDecoder, SequencesThatAreNoKeysAreSwallowed) {
    run({
        {"\x1b[?1;2c", {}},  // a device attributes answer
        {"\x1b[200~hi\x1b[201~", {ch('h'), ch('i')}},
        {"\x1b[<0;10;5M", {}},  // a mouse report
        {"\x1b[I\x1b[O", {}},   // focus reports
        {"\x1b[99~", {}},
        {"\x1b[12;40R", {}},      // a cursor position report
        {"\x1b[1\x03", {ch(3)}},  // a control byte inside a sequence ends it and is read as typed
        {"\x1b[" + std::string(100, '1') + "~x", {ch('x')}},
    });
}

TEST(KeyDecoder, TypedUtf8IsMappedToCodePage437OrRefused) {
    run({
        {"\xc3\xa9", {ch(130)}},                                         // é
        {"\xc3\x9f", {ch(225)}},                                         // ß
        {"\xce\xb2", {ch(225)}},                                         // Greek beta, typed for ß
        {"\xe2\x96\x91", {ch(176)}},                                     // light shade
        {"\xe2\x94\x80", {ch(196)}},                                     // box horizontal
        {"\xc2\xa0", {ch(255)}},                                         // no-break space
        {"\xe2\x82\xac", {KeyEvent::refused(Key::typed(0x20AC))}},       // € is not in the code page
        {"\xe2\x98\xba", {KeyEvent::refused(Key::typed(0x263A))}},       // ☺ pictures control code 1
        {"\xf0\x9f\x98\x80", {KeyEvent::refused(Key::typed(0x1F600))}},  // an emoji
        {"\xc2\x85", {KeyEvent::refused(Key::typed(0x85))}},             // a C1 control
        {"\xff", {kRefused}},
        {"\xc0\x80", {kRefused, kRefused}},  // overlong
        {"\xe0\x80\x80", {kRefused}},        // overlong
        {"\xed\xa0\x80", {kRefused}},        // a surrogate
        {"\xc3"
         "a",
         {kRefused, ch('a')}},
        {"\xc3", {kRefused}, true},
    });
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
    KeyDecoder d;
    std::vector<KeyEvent> out;
    for (const char* part : {"\x1b", "[", "1", "5", "~", "\xc3", "\xa9"}) d.feed(part, out);
    EXPECT_EQ(show(out), show({ext(63), ch(130)}));
    EXPECT_FALSE(d.waiting());
}

TEST(KeyDecoder, TheTerminalsOwnKeyStrings) {
    const std::vector<TerminalKey> keys = {
        {"\x1b[M", Key::extendedKey(scan::kF1)},
        {"\x1bXY", Key::extendedKey(scan::kF2)},
        {"\x1b[15~", Key::extendedKey(scan::kF6)},  // the terminal's word wins
        {"\x7f", Key::character(8)},                // not a sequence: ignored
    };
    run(
        {
            {"\x1b[M", {ext(59)}},
            {"\x1bX", {}},
            {"\x1bXY", {ext(60)}},
            {"\x1bX", {ext(45)}, true},
            {"\x1b[15~", {ext(64)}},
            {"\x1b[A", {ext(72)}},
        },
        keys);
}

TEST(KeyDecoder, EveryByteAloneLeavesNothingPendingAfterTheWait) {
    for (int b = 0; b < 256; ++b) {
        KeyDecoder d;
        std::vector<KeyEvent> out;
        d.feed(std::string(1, static_cast<char>(b)), out);
        d.expire(out);
        EXPECT_FALSE(d.waiting()) << b;
        EXPECT_EQ(out.size(), 1u) << b;
    }
}

}  // namespace
}  // namespace marvent
