// A file a command makes (an export, a printout, a version of a test): written whole beside its place,
// synced, and renamed into it, so that a reader sees the old file or the new one and never half of one.
#pragma once

#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"

namespace marvent {

// Writes `bytes` as `path` through the whole-file replace (quizfile/whole_file_replace.h), a symbolic link
// followed to the file it leads to; an existing file keeps its permissions and owner, a new one gets 0644.
// On failure nothing is left behind, the reason is told, and the status is FileUnusable.
ExitStatus writeOutputFile(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                           std::string_view bytes);

}  // namespace marvent
