// marvent sitting: the teacher makes the folder that a room of students sits the test from.
#pragma once

#include "commands/command_registry.h"

namespace marvent {

CommandEntry sittingCommand();

}  // namespace marvent
