// marvent import FORMAT INPUT... [-f FILE] [--dry-run] [--skip-bad] [--replace]: questions from GIFT,
// Aiken, Moodle XML, CSV or JSON appended to the question file (or put in place of its questions), the
// whole file written anew in one step, or nothing written at all.
#pragma once

#include "commands/command_registry.h"

namespace marvent {

CommandEntry importCommand();

}  // namespace marvent
