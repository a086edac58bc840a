// A copy of a whole file kept before it is changed: `QUIZ.DAT.bak`, or `QUIZ.DAT.bak.1`, `.bak.2`, ... when
// that name is taken, so that no backup is ever written over. Written beside its place, given the old
// file's permissions, synced, renamed into place and the directory synced: once the call returns, the
// backup is on the disk whole, and an interruption before leaves no backup of that name at all.
#pragma once

#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"

namespace marvent {

// The first of `path`.bak, `path`.bak.1, ... that names no file, told by a file system that answers
// ENOENT for it. 0, or the error met in looking (EEXIST when all of the first 10,000 are taken).
int freeBackupName(FileSystem& files, const std::string& path, std::string& name);

// Writes `bytes` as `name` with `attributes` (the old file's mode, and its owner where the process may
// give the file away). On failure nothing is left behind, the reason is told, and the status is
// FileUnusable.
ExitStatus writeBackup(CommandContext& context, Diagnostics& diagnostics, const std::string& name,
                       std::string_view bytes, const FileAttributes& attributes);

}  // namespace marvent
