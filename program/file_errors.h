// Which error report a failure of the file system gets.
#pragma once

#include "console/report_codes.h"
#include "quizfile/file_failure.h"

namespace marvent {

// The report's code for the system error `errnoValue` met in `step`.
ErrorCode fileErrorCode(int errnoValue, FileStep step);

}  // namespace marvent
