// Moved to tests/support/; this name stays until every branch that includes it has been merged.
#pragma once

#include "tests/support/faulty_file_system.h"
