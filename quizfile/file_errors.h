// Which error report a failure of the file system gets.
#pragma once

namespace marvent {

// What the program was doing when the system refused: the same errno means different things in each.
// Open covers every step that names a file: opening, creating and renaming.
enum class FileStep { Open, Access, Remove };

// The error code (console/fatal_error.h) for the system error `errnoValue` met in `step`.
int fileErrorCode(int errnoValue, FileStep step);

}  // namespace marvent
