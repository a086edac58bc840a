// marvent collect: the teacher gathers the hand-ins of a sitting folder into a results file.
#pragma once

#include "commands/command_registry.h"

namespace marvent {

CommandEntry collectCommand();

}  // namespace marvent
