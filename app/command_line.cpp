/*
 * Turns the argument list into an action plus the text that goes with it, and prints nothing
 * itself: the caller picks the stream and the exit status from the action. A Run result carries no
 * text. The usage line is shared by the help and the error message, and the list of commands in
 * the help comes from the command code at the time of the call.
 */
#include "app/command_line.h"

#include <string_view>

#include "commands/commands.h"

namespace marvent {

namespace {

constexpr const char* kVersion = "1.0.0";
// Ends with its own newline because it closes the usage error as it stands and opens the help
// text.
constexpr const char* kUsage = "usage: marvent [--help | --version] | marvent COMMAND [options | --help]\n";

// Kept in the same words as the manual page (man/marvent.1) and the README.
std::string helpText() {
    return std::string(kUsage) +
           "\n"
           "Keeps the multiple-choice question file QUIZ.DAT in the current directory:\n"
           "append, review and change questions, clear the grade record, print the test\n"
           "and its answer key, and put the questions in a random order. Runs full-screen\n"
           "in a terminal of at least 80x25.\n"
           "\n"
           "Options:\n"
           "  --help       show the help text and exit\n"
           "  --version    show the version and exit\n"
           "\n"
           "Commands:\n" +
           commandSummaries() +
           "\n"
           "Keys:\n"
           "  Up, Down     move the bar in the main menu\n"
           "  Enter        run the item under the bar; end a typed line\n"
           "  F5           start the question over while appending questions\n"
           "  F10          emergency exit from anywhere (at a typed line, after Enter)\n"
           "  Ctrl+C       at a typed line: end at once (\"*Break*\", exit status 130)\n"
           "\n"
           "Files, in the current directory:\n"
           "  QUIZ.DAT       the question file, created empty when missing\n"
           "  Q.DAT          the scratch file of the random sort, deleted again at its end\n"
           "  PRINTOUT.TXT   the printed test and answer key, replaced by each print run\n"
           "\n"
           "Environment:\n"
           "  MARVENT_PRINTER   where printouts go instead of PRINTOUT.TXT: a file or\n"
           "                    device path, a path ending in .pdf for a PDF, or\n"
           "                    |command to pipe them into a command (for example '|lp')\n"
           "  PAPERSIZE         the paper of a PDF (a4, letter, ...); without it\n"
           "                    /etc/papersize, A4 when neither names one\n"
           "  SOURCE_DATE_EPOCH  the dates of a PDF, in seconds since 1970\n"
           "\n"
           "Exit status: 0 after a normal end, 1 after a fatal error report, 2 for a bad\n"
           "command line or no terminal, 130 after a break (Ctrl+C while typing), 128 plus\n"
           "the signal's number after an end requested by a signal.\n";
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    // Covers an argc of 0 as well as 1, so argv[1] below is sure to be a real argument.
    if (argc <= 1) return {};
    const std::string_view arg = argv[1];
    // Each option counts only when it stands alone. With `--help x` argc is 3, so both tests fail
    // and x is reported; argv[2] is sure to exist there, because an option with argc 2 has already
    // returned.
    if (argc == 2 && arg == "--help") return {CommandLine::Help, helpText()};
    if (argc == 2 && arg == "--version")
        return {CommandLine::Version, std::string("marvent ") + kVersion + "\n"};
    // The first argument that does not belong: the extra one after --help or --version.
    const std::string_view bad = (arg == "--help" || arg == "--version") ? std::string_view(argv[2]) : arg;
    std::string shown;
    // Control characters become '?' so that an argument cannot move the cursor or change colours
    // when the message is shown: an escape byte followed by [2J prints as ?[2J. The cast matters
    // where char is signed: byte 0xC3 would be -61, below 32, and lost, while as 195 it is kept,
    // so UTF-8 text stays readable.
    for (char c : bad) shown += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    return {CommandLine::Usage, "marvent: unexpected argument '" + shown + "'\n" + kUsage};
}

}  // namespace marvent
