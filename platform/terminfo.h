// What the terminal's terminfo entry says that the display and the keyboard use: whether erasing fills
// with the current background colour, and the key strings it sends. Read from the compiled entry files
// directly (no curses library); a missing or damaged entry simply gives nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

namespace marvent {

struct TermInfo {
    bool backColourErase = false;
    std::vector<TerminalKey> keys;
};

// Parses a compiled terminfo entry (the legacy and the 32-bit number formats). Nothing when damaged.
std::optional<TermInfo> parseTermInfo(std::string_view bytes);

// The directories searched for the entry of `term`, in order, from the environment's TERMINFO,
// HOME/.terminfo and TERMINFO_DIRS and the system's places.
std::vector<std::string> termInfoDirectories(const char* terminfo, const char* home,
                                             const char* terminfoDirs);

// Looks `term` up in `directories` (as `d/x/name` and `d/78/name`). Nothing when not found.
std::optional<TermInfo> loadTermInfo(const std::string& term, const std::vector<std::string>& directories);

}  // namespace marvent
