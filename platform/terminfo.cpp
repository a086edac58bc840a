/*
 * Finds a terminal's compiled terminfo entry and takes two things from it: whether erasing uses
 * the current background, and the bytes its keys send. termInfoDirectories() puts the places to
 * look in order, loadTermInfo() tries files there until one parses, and parseTermInfo() walks the
 * binary layout: header, names, booleans, numbers, string offsets, string table. A key the entry
 * lacks is left out of the result.
 */
#include "platform/terminfo.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace marvent {

namespace {

constexpr int kBackColourErase = 28;  // boolean "bce"

struct KeyCapability {
    int index;  // in the entry's string section
    Key key;
};

// The indexes follow terminfo's own order of string capabilities, where kf10 comes between kf1 and
// kf2.
constexpr KeyCapability kKeyCapabilities[] = {
    {55, Key::character(8)},              // kbs
    {59, Key::extendedKey(scan::kDel)},   // kdch1
    {61, Key::extendedKey(scan::kDown)},  // kcud1
    {66, Key::extendedKey(scan::kF1)},    // kf1
    {67, Key::extendedKey(scan::kF10)},   // kf10
    {68, Key::extendedKey(scan::kF2)},
    {69, Key::extendedKey(scan::kF3)},
    {70, Key::extendedKey(scan::kF4)},
    {71, Key::extendedKey(scan::kF5)},
    {72, Key::extendedKey(scan::kF6)},
    {73, Key::extendedKey(scan::kF7)},
    {74, Key::extendedKey(scan::kF8)},
    {75, Key::extendedKey(scan::kF9)},
    {76, Key::extendedKey(scan::kHome)},   // khome
    {77, Key::extendedKey(scan::kIns)},    // kich1
    {79, Key::extendedKey(scan::kLeft)},   // kcub1
    {81, Key::extendedKey(scan::kPgDn)},   // knp
    {82, Key::extendedKey(scan::kPgUp)},   // kpp
    {83, Key::extendedKey(scan::kRight)},  // kcuf1
    {87, Key::extendedKey(scan::kUp)},     // kcuu1
    {148, Key::extendedKey(15)},           // kcbt (Shift+Tab)
    {164, Key::extendedKey(scan::kEnd)},   // kend
};

// Little-endian and signed: bytes 1A 01 give 282, FE FF give -2. The caller makes sure that at + 1
// lies inside b.
int readShort(std::string_view b, std::size_t at) {
    const auto lo = static_cast<std::uint8_t>(b[at]), hi = static_cast<std::uint8_t>(b[at + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

}  // namespace

std::optional<TermInfo> parseTermInfo(std::string_view b) {
    constexpr std::size_t kHeader = 12;
    if (b.size() < kHeader) return std::nullopt;
    const int magic = readShort(b, 0);
    int numberSize = 0;
    // Octal: 0432 marks entries with 16-bit numbers, 01036 those with 32-bit ones. The size serves
    // only to step over the numbers, which are not used.
    if (magic == 0432)
        numberSize = 2;
    else if (magic == 01036)
        numberSize = 4;
    else
        return std::nullopt;
    const int nameSize = readShort(b, 2), boolCount = readShort(b, 4), numCount = readShort(b, 6);
    const int strCount = readShort(b, 8), tableSize = readShort(b, 10);
    // A negative count would become a huge offset in the casts to size_t below.
    if (nameSize < 0 || boolCount < 0 || numCount < 0 || strCount < 0 || tableSize < 0) return std::nullopt;

    std::size_t at = kHeader + static_cast<std::size_t>(nameSize);
    const std::size_t boolsAt = at;
    at += static_cast<std::size_t>(boolCount);
    // The numbers start at an even offset: 12 header bytes, 20 of names and 37 booleans make 69,
    // padded to 70.
    if (at % 2) ++at;
    at += static_cast<std::size_t>(numCount) * static_cast<std::size_t>(numberSize);
    const std::size_t offsetsAt = at;
    at += static_cast<std::size_t>(strCount) * 2;
    const std::size_t tableAt = at;
    // This one bound covers the earlier sections too, since they all end at or before tableAt; the
    // reads below rely on it.
    if (tableAt + static_cast<std::size_t>(tableSize) > b.size()) return std::nullopt;
    const std::string_view table = b.substr(tableAt, static_cast<std::size_t>(tableSize));

    TermInfo info;
    info.backColourErase = boolCount > kBackColourErase && b[boolsAt + kBackColourErase] == 1;
    for (const KeyCapability& cap : kKeyCapabilities) {
        if (cap.index >= strCount) continue;
        const int offset = readShort(b, offsetsAt + static_cast<std::size_t>(cap.index) * 2);
        if (offset < 0 || offset >= tableSize) continue;  // absent (-1) or cancelled (-2)
        const std::string_view rest = table.substr(static_cast<std::size_t>(offset));
        const std::size_t end = rest.find('\0');
        // A string must end inside the table, and an empty one is no sequence a key could send.
        if (end == std::string_view::npos || end == 0) continue;
        info.keys.emplace_back(std::string(rest.substr(0, end)), cap.key);
    }
    return info;
}

// The order is the priority, as loadTermInfo stops at the first entry that parses. Null and empty
// arguments count as not given.
std::vector<std::string> termInfoDirectories(const char* terminfo, const char* home,
                                             const char* terminfoDirs) {
    std::vector<std::string> dirs;
    const auto systemDirs = [&] {
        for (const char* d : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/usr/lib/terminfo"})
            dirs.emplace_back(d);
    };
    if (terminfo && *terminfo) dirs.emplace_back(terminfo);
    if (home && *home) dirs.push_back(std::string(home) + "/.terminfo");
    if (terminfoDirs && *terminfoDirs) {
        std::string_view list(terminfoDirs);
        // "/a::/b" gives /a, the four system directories, then /b; a trailing colon also brings in
        // the system's.
        while (true) {
            const std::size_t colon = list.find(':');
            const std::string_view d = list.substr(0, colon);
            if (d.empty())
                systemDirs();  // an empty entry stands for the system's places
            else
                dirs.emplace_back(d);
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    } else {
        systemDirs();
    }
    return dirs;
}

std::optional<TermInfo> loadTermInfo(const std::string& term, const std::vector<std::string>& directories) {
    // The name becomes part of a path, so a slash or leading dot is refused. The empty test comes
    // first because front() needs a character.
    if (term.empty() || term.find('/') != std::string::npos || term.front() == '.') return std::nullopt;
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term.front()));
    for (const std::string& dir : directories) {
        // Entries lie under their first letter or, on some systems, its hex code: xterm is tried
        // as x/xterm, then 78/xterm.
        for (const std::string& sub : {std::string(1, term.front()), std::string(hex)}) {
            std::ifstream in(dir + "/" + sub + "/" + term, std::ios::binary);
            if (!in) continue;
            constexpr std::size_t kLargest = 1 << 16;  // entries are a few kilobytes
            // One byte more than the limit is asked for, which tells a file of exactly 65,536
            // bytes from a longer one.
            std::string bytes(kLargest + 1, '\0');
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            bytes.resize(static_cast<std::size_t>(in.gcount()));
            if (bytes.size() > kLargest) continue;
            // A file that does not parse does not end the search; the next place is tried.
            if (auto info = parseTermInfo(bytes)) return info;
        }
    }
    return std::nullopt;
}

}  // namespace marvent
