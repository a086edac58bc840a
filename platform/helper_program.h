// The helper programs that do the work of the commands whose libraries the marvent program does not load
// (marvent-sheets, marvent-scan): found in lib/marvent/ beside the running program (a build) or in
// ../lib/marvent/ (an installation: PREFIX/bin/marvent, PREFIX/lib/marvent/).
#pragma once

#include <string>

namespace marvent {

// Replaces this process by helper marvent-`name` with arguments `argv` (the same command line); returns
// only when it cannot, with a message on standard error and exit status 3.
int execHelper(const std::string& name, char** argv);

}  // namespace marvent
