// marvent take: a student takes the test at the keyboard, and the answers go to the results file.
#pragma once

#include "commands/command_registry.h"

namespace marvent {

CommandEntry takeCommand();

}  // namespace marvent
