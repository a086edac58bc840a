/*
 * Runs argument lists through parseCommandLine and checks the action and text of the CommandLine
 * it returns. The helper puts the program's name in front, so a test lists just what a user would
 * type. Wording and layout are checked by searching the returned text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

namespace marvent {
namespace {

CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "marvent");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, HelpVersionAndEverythingElse) {
    EXPECT_EQ(parse({}).action, CommandLine::Run);
    const CommandLine help = parse({"--help"});
    EXPECT_EQ(help.action, CommandLine::Help);
    EXPECT_NE(help.text.find("usage: marvent"), std::string::npos);
    for (const char* named :
         {"\nCommands:\n", "\nKeys:\n", "\n  Up, Down ", "\n  Enter ", "\n  F5 ", "\n  F10 ", "\n  Ctrl+C ",
          "\n  QUIZ.DAT ", "\n  Q.DAT ", "\n  PRINTOUT.TXT ", "\n  MARVENT_PRINTER "})
        EXPECT_NE(help.text.find(named), std::string::npos) << named;
    // It fits an 80-column terminal.
    for (std::size_t from = 0, to; (to = help.text.find('\n', from)) != std::string::npos; from = to + 1)
        EXPECT_LE(to - from, 80u) << help.text.substr(from, to - from);
    // The summaries of the commands stand in one column.
    const std::size_t commands = help.text.find("\nCommands:\n") + 11;
    // The 11 added above is the length of the heading with both its line breaks, so the list
    // starts at its first command and ends before the next empty line.
    const std::string list = help.text.substr(commands, help.text.find("\n\n", commands) - commands);
    std::set<std::size_t> columns;
    std::istringstream lines(list);
    // The search from 2 skips the indent and finds the gap behind the command: in "  marvent
    // versions  differently ordered" the gap is at 18 and the summary at 20.
    for (std::string line; std::getline(lines, line);)
        columns.insert(line.find_first_not_of(' ', line.find("  ", 2)));
    EXPECT_EQ(columns.size(), 1u) << list;
    EXPECT_NE(list.find("  marvent versions  differently ordered"), std::string::npos) << list;
    EXPECT_EQ(parse({"--version"}).text, "marvent 1.0.0\n");
    struct Bad {
        std::vector<const char*> args;
        const char* named;
    };
    // Options are case-sensitive, a surplus argument is the one named, and the escape byte is
    // shown as "?".
    for (const Bad& b : {Bad{{"-h"}, "'-h'"}, Bad{{"--HELP"}, "'--HELP'"}, Bad{{"QUIZ.DAT"}, "'QUIZ.DAT'"},
                         Bad{{"--help", "x"}, "'x'"}, Bad{{"--version", "--help"}, "'--help'"},
                         Bad{{"\x1b[2J"}, "'?[2J'"}}) {
        const CommandLine c = parse(b.args);
        EXPECT_EQ(c.action, CommandLine::Usage) << b.named;
        EXPECT_NE(c.text.find(b.named), std::string::npos) << c.text;
        EXPECT_NE(c.text.find("usage: marvent"), std::string::npos);
    }
}

}  // namespace
}  // namespace marvent
