// The case of a name that other tools write in either case (a file's extension, an HTML tag, a key's
// letter, a student's name as sorted): ASCII letters only, every other byte as it is.
#pragma once

#include <string>
#include <string_view>

namespace marvent {

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string asciiLowered(std::string_view s);
std::string asciiUppered(std::string_view s);

}  // namespace marvent
