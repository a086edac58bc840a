// marvent take: a student takes the test at the keyboard, and the answers go to the results file.
#pragma once

#include "commands/command_registry.h"

namespace marvent {

CommandEntry takeCommand();

// Told once by a sitting of a question file: the question file holds the key.
inline constexpr const char* kSittingFolderNote =
    "take: for a room of students, sit the test from a sitting folder (marvent sitting, then take --sitting "
    "DIR): the question file holds the key";

}  // namespace marvent
