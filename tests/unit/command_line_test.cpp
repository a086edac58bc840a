/*
 * Checks which action a command line leads to, and that a refused one is answered with the
 * offending argument in quotes and the usage text.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace marvent {
namespace {

CommandLine parse(std::vector<const char*> args) {
    // The program's name takes the first place, as in a real argv, so the cases list only the
    // arguments.
    args.insert(args.begin(), "marvent");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, HelpVersionAndEverythingElse) {
    EXPECT_EQ(parse({}).action, CommandLine::Run);
    const CommandLine help = parse({"--help"});
    EXPECT_EQ(help.action, CommandLine::Help);
    EXPECT_NE(help.text.find("usage: marvent"), std::string::npos);
    EXPECT_NE(help.text.find("MARVENT_PRINTER"), std::string::npos);
    EXPECT_EQ(parse({"--version"}).text, "marvent 1.0.0\n");
    struct Bad {
        std::vector<const char*> args;
        const char* named;
    };
    // After a valid option it is the extra argument that gets named. The escape byte must come
    // back as '?', so that the message cannot control the terminal.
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
