// KEYS.CSV of the versions command, read for a command that grades or sits a version: every fault of it
// listed against the question file as FILE:LINE:COL.
#pragma once

#include <optional>
#include <string>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"
#include "grading/marking.h"

namespace marvent {

// The keys of `path` ("-": standard input) for `quiz`. Nothing when the file cannot be read (told, with the
// status); its faults are told as errors, and the keys read so far are given.
std::optional<VersionKeys> readKeysFile(CommandContext& context, Diagnostics& diagnostics,
                                        const std::string& path, const Quiz& quiz, ExitStatus& status);

// The version `version` of `quiz` as `keys` give it, in `version`'s place (0: the file's own order). Told
// and refused (false) when the keys have no such version or its questions do not fit the file's.
bool sitVersion(Diagnostics& diagnostics, const std::string& keysPath, const VersionKeys& keys, int version,
                const Quiz& quiz, Quiz& out);

}  // namespace marvent
