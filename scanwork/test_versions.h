// What both answer-sheet commands read first: the question file and, with --keys, the versions' keys;
// the order of each version a sheet can be of.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"
#include "quiz/question.h"
#include "scan/sheet_payload.h"

namespace marvent {

struct TestVersions {
    Quiz quiz;
    VersionKeys keys;
    std::map<int, VersionOrder> orders;  // version 0 alone without keys
    std::map<int, std::string> hashes;   // per version, the test's hash
};

// The question file `file` and `keys` (none when empty) read, every fault told; nothing on failure, with
// `status` set.
std::optional<TestVersions> readTestVersions(CommandContext& context, Diagnostics& d, const std::string& file,
                                             const std::string& keys, ExitStatus& status);

}  // namespace marvent
