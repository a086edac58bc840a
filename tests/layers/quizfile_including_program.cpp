// Compiled as part of the quizfile layer by the layers test: the program layer above it is out of reach.
#include "program/question_files.h"
