// Any bytes from a terminal: the decoder never crashes, gives the same key presses whether the bytes come
// all at once, one by one or in chunks of any size, holds nothing back once the escape wait has passed,
// and gives only keys of the key model. The escape wait passing in the middle of the stream only has to
// be survived. The first byte chooses the chunks and where the wait passes; the terminal's own key strings
// are some of those that terminfo entries give.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

namespace {

using marvent::Key;
using marvent::KeyDecoder;
using marvent::KeyEvent;

std::vector<marvent::TerminalKey> terminalKeys() {
    return {{"\x1bOP", Key::extendedKey(marvent::scan::kF1)},
            {"\x1b[[E", Key::extendedKey(marvent::scan::kF5)},
            {"\x1b[21~", Key::extendedKey(marvent::scan::kF10)},
            {"\x1b[M", Key::extendedKey(marvent::scan::kF2)},
            {"\x1bOH", Key::extendedKey(marvent::scan::kHome)}};
}

bool validKey(const KeyEvent& e) {
    if (e.kind == KeyEvent::Refused) return true;
    if (!e.key.extended()) return e.key.scan == 0;
    return e.key.scan < 140;
}

std::vector<KeyEvent> decodeInChunks(std::string_view bytes, unsigned chunk) {
    KeyDecoder d(terminalKeys());
    std::vector<KeyEvent> out;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = chunk == 0 ? bytes.size() : 1 + (at * 7 + chunk) % chunk;
        d.feed(bytes.substr(at, n), out);
        at += n;
    }
    d.expire(out);
    if (d.waiting()) std::abort();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned control = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<KeyEvent> whole = decodeInChunks(bytes, 0);
    for (const KeyEvent& e : whole)
        if (!validKey(e)) std::abort();
    if (decodeInChunks(bytes, 1) != whole) std::abort();
    if (decodeInChunks(bytes, 2 + control % 9) != whole) std::abort();

    // The escape wait passing every few bytes: anything may come of it, but nothing stays pending.
    KeyDecoder d(terminalKeys());
    std::vector<KeyEvent> out;
    const std::size_t every = 1 + control / 16;
    for (std::size_t at = 0; at < bytes.size(); at += every) {
        d.feed(bytes.substr(at, every), out);
        d.expire(out);
        if (d.waiting()) std::abort();
    }
    for (const KeyEvent& e : out)
        if (!validKey(e)) std::abort();
    return 0;
}
