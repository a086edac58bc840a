/*
 * Each function changes a copy byte by byte, so the length stays and the argument is untouched.
 */
#include "codepage/letter_case.h"

namespace marvent {

std::string asciiLowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

std::string asciiUppered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

}  // namespace marvent
