/*
 * Turns the program's arguments into a CommandLine: what to do and the text to show for it. It
 * prints nothing and does not exit itself; that is left to the caller.
 */
#include "platform/command_line.h"

#include <string_view>

namespace marvent {

namespace {

constexpr const char* kVersion = "1.0.0";
constexpr const char* kUsage = "usage: marvent [--help | --version]\n";

std::string helpText() {
    return std::string(kUsage) +
           "\n"
           "Keeps the multiple-choice question file QUIZ.DAT in the current directory: append, review\n"
           "and change questions, clear the grade record, print the test and its answer key, and put\n"
           "the questions in a random order. Runs full-screen in a terminal of at least 80x25.\n"
           "\n"
           "  --help       show this text and exit\n"
           "  --version    show the version and exit\n"
           "\n"
           "Environment:\n"
           "  MARVENT_PRINTER   where printouts go: a file or device path, or |command to pipe them\n"
           "                    into a command (for example '|lp'). Default: PRINTOUT.TXT here.\n"
           "                    A path ending in .pdf gets a PDF (paper from PAPERSIZE or\n"
           "                    /etc/papersize, A4 when none is set).\n"
           "\n"
           "Exit status: 0 after a normal end, 1 after a fatal error report, 2 for a bad command line\n"
           "or no terminal, 130 after a break (Ctrl+C while typing), 128 plus the signal's number after\n"
           "an end requested by a signal.\n";
}

}  // namespace

// An option counts only as the sole argument. Past the two option tests, --help or --version in
// first place means argc is at least 3, so argv[2] can be read.
CommandLine parseCommandLine(int argc, const char* const* argv) {
    if (argc <= 1) return {};
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") return {CommandLine::Help, helpText()};
    if (argc == 2 && arg == "--version") return {CommandLine::Version, std::string("marvent ") + kVersion + "\n"};
    // The first argument that does not belong: the extra one after --help or --version.
    const std::string_view bad = (arg == "--help" || arg == "--version") ? std::string_view(argv[2]) : arg;
    std::string shown;
    // Control bytes become '?', so that an argument cannot send escape sequences to the terminal:
    // ESC [2J shows as ?[2J. The cast keeps bytes from 0x80 up, as in UTF-8, from comparing as
    // negative and being replaced too.
    for (char c : bad) shown += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    return {CommandLine::Usage, "marvent: unexpected argument '" + shown + "'\n" + kUsage};
}

}  // namespace marvent
