// marvent grade: a class's answers graded, the item analysis of the test, and a report.
#pragma once

#include "commands/command_registry.h"

namespace marvent {

CommandEntry gradeCommand();

}  // namespace marvent
