// The answer-sheet commands: sheets (print the sheets) and scan (read them back). Their options and help
// live here, with the other commands'; their work needs image and PDF libraries that the marvent program
// does not load, so marvent hands the command line to a helper program, marvent-sheets or marvent-scan,
// which parses the same options and does the work.
#pragma once

#include <string>
#include <vector>

#include "commands/command_registry.h"

namespace marvent {

struct SheetsOptions {
    std::string file = "QUIZ.DAT";
    std::string keys;
    std::string versions = "all";
    int students = 0;  // 0: one sheet per version, to copy
    int firstSerial = 1;
    int digits = 6;
    std::string subject;
    std::string output = "SHEETS.pdf";
};

struct ScanOptions {
    std::vector<std::string> scans;
    std::string file = "QUIZ.DAT";
    std::string keys;
    std::string output = "RESPONSES.csv";
    std::string review;
    std::string roster;
    int dpi = 200;
    int jobs = 0;  // 0: one per core
    std::string fix;
    std::string fixes;
};

void addSheetsOptions(CLI::App& app, SheetsOptions& o);
void addScanOptions(CLI::App& app, ScanOptions& o);

CommandEntry sheetsCommand();
CommandEntry scanCommand();

// Runs helper marvent-`name` on this command line (CommandContext::runHelper); without one, says so and
// gives exit 3.
int runInHelper(CommandContext& context, const std::string& name);

}  // namespace marvent
