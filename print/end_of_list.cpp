/*
 * Tests the line already in the working set first and asks the file only when that is no end
 * record.
 */
#include "print/end_of_list.h"

#include <string>

#include "program/record_routines.h"

namespace marvent {

bool atEndOfList(Program& p, std::int16_t record) {
    return isEndRecord(p.workingSet.line1) || recordBeyondEnd(p, record);
}

}  // namespace marvent
