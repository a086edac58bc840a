// Which error report a failure of the file system gets.
#pragma once

#include "console/report_codes.h"

namespace marvent {

// What the program was doing when the system refused: the same errno means different things in each.
// Open covers every step that names a file: opening, creating and renaming.
enum class FileStep { Open, Access, Remove };

// The report's code for the system error `errnoValue` met in `step`.
ErrorCode fileErrorCode(int errnoValue, FileStep step);

}  // namespace marvent
