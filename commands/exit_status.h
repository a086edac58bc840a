// A command's exit status: the one table of the program's statuses (console/exit_status.h).
#pragma once

#include "console/exit_status.h"
