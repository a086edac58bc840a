// `marvent scan --fix RESPONSES.csv`: the flags of scanned responses settled by a person, each flagged
// question answered on a typed line or by a row of --fixes FIXES.csv (serial,question,answer; a copied
// sheet, serial 0, is named by its student cell), and the file replaced whole with the settled answers
// and the flags that remain.
#pragma once

#include "commands/sheet_commands.h"

namespace marvent {

int settleFlags(CommandContext& context, const ScanOptions& options);

}  // namespace marvent
