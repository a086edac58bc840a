// A whole session over any QUIZ.DAT, driven by any keys: the program from its title screen in the session
// harness (a directory on a memory file system, a fake clock, a captured printer). It never crashes,
// hangs or leaks; the keys run out or it ends (menu END, F10, a report); it never ends in a report that
// only a fault of the program can give (a record number below 1, a file that no action opened or opened
// twice, an action that returned, an overflow that a file this small cannot cause); and the terminal,
// following the screen (at every 16th present, to keep the runs fast, and at the end), shows exactly the
// model's glyphs.
//
// Input: two bytes (low first) giving the length of QUIZ.DAT, its bytes, then the keys: a byte below 0xF0
// is that character (13 is Enter), 0xF0 to 0xFD an extended key, 0xFE makes the next key one typed while
// the program is busy, 0xFF is F10 typed while busy. At most 600 keys.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codepage/cp437.h"
#include "console/fatal_error.h"
#include "platform/renderer.h"
#include "tests/support/session.h"
#include "tests/support/vt_model.h"

namespace {

using namespace marvent;
using namespace marvent::test;

constexpr std::size_t kMostKeys = 600;

constexpr Key kExtended[14] = {kUp,
                               kDown,
                               kLeft,
                               kRight,
                               Key::extendedKey(scan::kHome),
                               Key::extendedKey(scan::kEnd),
                               Key::extendedKey(scan::kIns),
                               Key::extendedKey(scan::kDel),
                               Key::extendedKey(scan::kPgUp),
                               Key::extendedKey(scan::kPgDn),
                               kF5,
                               kF10,
                               Key::extendedKey(scan::kF1),
                               Key::extendedKey(scan::kCtrlLeft)};

bool programFault(std::string_view report) {
    for (const char* m : {"Unprintable error", "Bad record number", "Bad file name or number",
                          "File already open", "Overflow", "Illegal function call", "Out of memory"})
        if (report.starts_with(std::string(m) + " in ")) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TMPDIR", "/dev/shm", 1);  // no disk writes for the sessions' files
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t fileSize = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    const std::string file(reinterpret_cast<const char*>(data + 2), fileSize);
    const std::string_view keys(reinterpret_cast<const char*>(data + 2 + fileSize), size - 2 - fileSize);

    Session s;
    s.writeFile("QUIZ.DAT", file);
    Renderer renderer;
    VtModel vt(kRows, kColumns);
    const auto followScreen = [&](const Screen& screen) {
        std::string out;
        const Frame frame = Frame::of(screen);
        renderer.render(frame, out);
        vt.feed(out);
        if (!vt.problems.empty()) std::abort();
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                if (vt.at(r, c).ch != cp437ToUnicode(frame.at(r, c).ch)) std::abort();
    };
    s.display.onPresent = [&](const Screen& screen) {
        if (s.display.presents % 16 == 1) followScreen(screen);
    };
    bool busy = false;
    std::size_t typed = 0;
    for (std::size_t i = 0; i < keys.size() && typed < kMostKeys; ++i) {
        const auto b = static_cast<std::uint8_t>(keys[i]);
        if (b == 0xFE) {
            busy = true;
            continue;
        }
        const Key k = b == 0xFF ? kF10 : b >= 0xF0 ? kExtended[b - 0xF0] : Key::character(b);
        if (busy || b == 0xFF)
            s.busy(k, static_cast<int>(i % 5));
        else
            s.key(k);
        busy = false;
        ++typed;
    }
    const int status = s.run();
    followScreen(s.screen());
    if (status != Session::kWaiting && status != exitCode(ProgramExit::Normal) &&
        status != exitCode(ProgramExit::Fatal) && status != exitCode(ProgramExit::Break))
        std::abort();
    if (programFault(s.program().console.lastReport)) std::abort();
    return 0;
}
