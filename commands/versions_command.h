// marvent versions COUNT: differently ordered versions of the test, each with its own answer key, and
// KEYS.CSV with the keys of all of them; the question file is only read.
#pragma once

#include "commands/command_registry.h"

namespace marvent {

CommandEntry versionsCommand();

}  // namespace marvent
