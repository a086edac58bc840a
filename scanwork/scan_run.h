// The work of `marvent scan`: a batch of scans read into RESPONSES.csv (and SCANFAIL.csv, REVIEW.pdf), or
// with --fix the flags of a RESPONSES.csv settled.
#pragma once

#include "commands/sheet_commands.h"

namespace marvent {

int runScan(CommandContext& context, const ScanOptions& options);

}  // namespace marvent
