// marvent take --sitting DIR: a student sits the test from a sitting folder, which holds no key; the
// hand-in is one new file of the drop folder. With --kiosk, sittings follow one another until the
// teacher's code is typed.
#pragma once

#include <string>

#include "commands/command_context.h"

namespace marvent {

struct SittingTakeOptions {
    std::string dir;
    std::string testVersion;  // a number, "random", or empty for version 0
    bool kiosk = false;
};

int takeFromSitting(CommandContext& context, const SittingTakeOptions& o);

}  // namespace marvent
