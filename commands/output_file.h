// The one way a command writes a file it makes (an export, a printout, a version of a test, an item table):
// never over one of its inputs, written whole beside its place, synced and renamed into it, so that a
// reader sees the old file or the new one and never half of one. Outputs that are no regular file are
// written as they are: "-" is standard output; a character device or FIFO is written in place (never
// created or truncated); a socket, block device or directory is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"

namespace marvent {

// Refuses, before anything is written, an output that stands for the same file as an input (the question
// file among them) or as another output: device and inode of a file that exists, the directory and name
// of one that does not yet. "-" and empty names are left out. Usage (exit 2) naming both, else Done.
ExitStatus checkOutputs(CommandContext& context, Diagnostics& diagnostics,
                        const std::vector<std::string>& outputs, const std::vector<std::string>& inputs);

// Writes `bytes` as `path` ("-": standard output) through the whole-file replace
// (quizfile/whole_file_replace.h), a symbolic link followed to the file it leads to; an existing file
// keeps its permissions and owner, a new one gets 0644. On failure nothing is left behind, the reason is
// told, and the status is FileUnusable (Usage for an output that cannot be one).
ExitStatus writeOutputFile(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                           std::string_view bytes);

}  // namespace marvent
