// marvent export FORMAT [-f FILE] [-o OUT] [--skip-bad] [--layout lossless|choices] [--bom] [--separator ;]:
// the questions of the file in an exchange format, on standard output or atomically into OUT.
#pragma once

#include "commands/command_registry.h"

namespace marvent {

CommandEntry exportCommand();

}  // namespace marvent
