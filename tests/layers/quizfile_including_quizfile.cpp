// Compiled as part of the quizfile layer by the layers test: its own headers are within reach.
#include "quizfile/record_layout.h"
#include "quizfile/whole_file_replace.h"
