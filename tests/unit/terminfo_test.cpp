// Compiled terminfo entries: the back-colour-erase flag and the key strings, from built entries, damaged
// ones and the system's own.
#include "platform/terminfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace marvent {
namespace {

// Low byte first, as compiled entries have it. A value of -1 gives FF FF, the mark for an absent
// number or string.
void putShort(std::string& b, int v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// A compiled entry with the given booleans set and strings by index.
std::string entry(const std::map<int, bool>& booleans, const std::map<int, std::string>& strings,
                  bool wide = false) {
    const std::string names = "test|a test terminal";
    const int boolCount = 38, numCount = 15, strCount = 200;
    std::string table;
    // Each string starts out as absent; the loop gives an offset into the table to those that were
    // passed in.
    std::vector<int> offsets(strCount, -1);
    for (const auto& [index, value] : strings) {
        offsets[index] = static_cast<int>(table.size());
        table += value;
        table.push_back('\0');
    }
    std::string b;
    // The first number tells the two formats apart: octal 0432 has two-byte numbers and 01036
    // four-byte ones.
    putShort(b, wide ? 01036 : 0432);
    // The length of the names counts the zero byte that ends them.
    putShort(b, static_cast<int>(names.size() + 1));
    putShort(b, boolCount);
    putShort(b, numCount);
    putShort(b, strCount);
    putShort(b, static_cast<int>(table.size()));
    b += names;
    b.push_back('\0');
    for (int i = 0; i < boolCount; ++i) b.push_back(booleans.count(i) && booleans.at(i) ? 1 : 0);
    // The numbers have to start at an even offset, so a zero byte is added when the names and
    // booleans come to an odd length.
    if (b.size() % 2) b.push_back('\0');
    for (int i = 0; i < numCount; ++i) {
        putShort(b, -1);
        // A second -1 makes the four bytes of a wide number. String offsets stay two bytes in both
        // formats.
        if (wide) putShort(b, -1);
    }
    for (int o : offsets) putShort(b, o);
    return b + table;
}

TEST(TermInfo, ReadsBackColourEraseAndTheKeyStrings) {
    for (bool wide : {false, true}) {
        const auto info = parseTermInfo(
            entry({{28, true}}, {{87, "\x1bOA"}, {71, "\x1b[15~"}, {164, "\x1b[4~"}, {55, "\x7f"}}, wide));
        ASSERT_TRUE(info.has_value());
        EXPECT_TRUE(info->backColourErase);
        // A map allows lookup by the bytes of a key, whatever order the parser lists them in.
        std::map<std::string, Key> keys(info->keys.begin(), info->keys.end());
        EXPECT_EQ(keys.at("\x1bOA"), Key::extendedKey(scan::kUp));
        EXPECT_EQ(keys.at("\x1b[15~"), Key::extendedKey(scan::kF5));
        EXPECT_EQ(keys.at("\x1b[4~"), Key::extendedKey(scan::kEnd));
        // The backspace string is a plain character, code 8, even though the terminal sends 7F for
        // it.
        EXPECT_EQ(keys.at("\x7f"), Key::character(8));
    }
    EXPECT_FALSE(parseTermInfo(entry({}, {}))->backColourErase);
}

TEST(TermInfo, DamagedEntriesGiveNothingOrSkipTheDamage) {
    const std::string good = entry({{28, true}}, {{87, "\x1bOA"}});
    EXPECT_FALSE(parseTermInfo("").has_value());
    // Three bytes short, the string table no longer has the size that the header gives.
    EXPECT_FALSE(parseTermInfo(good.substr(0, good.size() - 3)).has_value()) << "truncated";
    std::string badMagic = good;
    badMagic[0] = 'x';
    EXPECT_FALSE(parseTermInfo(badMagic).has_value());
    std::string negative = good;
    // Bytes 4 and 5 are the boolean count, low byte first, so this sets its sign bit.
    negative[5] = '\x80';  // a negative boolean count
    EXPECT_FALSE(parseTermInfo(negative).has_value());
    std::string unterminated = good;
    // Damage to one string costs only that key: the entry is still read, but the one key it had is
    // gone.
    unterminated.back() = 'A';  // the last string has no NUL
    const auto info = parseTermInfo(unterminated);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->keys.empty());
}

TEST(TermInfo, LooksInTheDirectoriesByFirstLetterAndByHex) {
    // The process number in the name keeps test runs at the same time out of each other's
    // directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("marvent-terminfo-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "m");
    std::filesystem::create_directories(dir / "6e");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read below.
    std::ofstream(dir / "m" / "mine", std::ios::binary) << entry({{28, true}}, {});
    // The directory 6e is the hex code of "n", the first letter of "next".
    std::ofstream(dir / "6e" / "next", std::ios::binary) << entry({}, {{66, "\x1b[11~"}});
    EXPECT_TRUE(loadTermInfo("mine", {"/nonexistent", dir.string()})->backColourErase);
    EXPECT_EQ(loadTermInfo("next", {dir.string()})->keys.size(), 1u);
    EXPECT_FALSE(loadTermInfo("absent", {dir.string()}).has_value());
    EXPECT_FALSE(loadTermInfo("../m/mine", {dir.string()}).has_value());
    EXPECT_FALSE(loadTermInfo("", {dir.string()}).has_value());
    std::filesystem::remove_all(dir);

    // The first directory is taken as it is, the second gets .terminfo added, and the third is a
    // list split at colons, whose empty entry stands for the system's directories. The order is
    // the order of search.
    const auto dirs = termInfoDirectories("/ti", "/home/u", "/a::/b");
    ASSERT_GE(dirs.size(), 4u);
    EXPECT_EQ(dirs[0], "/ti");
    EXPECT_EQ(dirs[1], "/home/u/.terminfo");
    EXPECT_EQ(dirs[2], "/a");
    EXPECT_EQ(dirs.back(), "/b");
    EXPECT_NE(std::find(dirs.begin(), dirs.end(), "/usr/share/terminfo"), dirs.end()) << "the empty entry";
}

TEST(TermInfo, TheSystemsXtermEntry) {
    const auto info = loadTermInfo("xterm-256color", termInfoDirectories(nullptr, nullptr, nullptr));
    // The entry depends on the machine, so its absence skips the test and does not fail it.
    if (!info) GTEST_SKIP() << "no xterm-256color entry on this machine";
    EXPECT_TRUE(info->backColourErase);
    std::map<std::string, Key> keys(info->keys.begin(), info->keys.end());
    EXPECT_EQ(keys.at("\x1bOA"), Key::extendedKey(scan::kUp));
    EXPECT_EQ(keys.at("\x1b[15~"), Key::extendedKey(scan::kF5));
    EXPECT_EQ(keys.at("\x1b[21~"), Key::extendedKey(scan::kF10));
}

}  // namespace
}  // namespace marvent
