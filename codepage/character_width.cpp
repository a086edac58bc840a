#include "codepage/character_width.h"

#include <clocale>
#include <cwchar>

namespace marvent {

int characterWidth(char32_t code) {
    // Made once and never changed; uselocale sets it for this thread only, around the one call.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!utf8) return code >= 0x20 && code < 0x7F ? 1 : -1;
    const locale_t before = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(code));
    uselocale(before);
    return width;
}

}  // namespace marvent
