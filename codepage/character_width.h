// How many terminal columns a character takes, as the C library's wcwidth tells it in a UTF-8 locale
// (C.UTF-8): 1 or 2 for a printable character, 0 for a combining mark, -1 for a control character or
// one that is not printable. For the name a student types, which the terminal shows in its own font.
#pragma once

namespace marvent {

int characterWidth(char32_t code);

}  // namespace marvent
