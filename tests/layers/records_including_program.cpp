// Compiled as part of the records layer by the layers test: the program layer above it is out of reach.
#include "program/records.h"
