/*
 * Builds the byte-to-UTF-8 table once, on the first call, and hands every later caller the same
 * one, so that writing a character costs a lookup instead of an encoding.
 */
#include "formats/text_out.h"

#include "codepage/file_text.h"
#include "codepage/utf8.h"

namespace marvent {

const std::array<Utf8OfByte, 256>& utf8OfFileBytes() {
    static const std::array<Utf8OfByte, 256> table = [] {
        std::array<Utf8OfByte, 256> t{};
        for (int b = 0; b < 256; ++b) {
            std::string u;
            appendUtf8(fileByteToUnicode(static_cast<std::uint8_t>(b)), u);
            t[b].length = static_cast<unsigned char>(u.size());
            for (std::size_t i = 0; i < u.size() && i < 3; ++i) t[b].bytes[i] = u[i];
        }
        return t;
    }();
    return table;
}

}  // namespace marvent
