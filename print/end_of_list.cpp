#include "print/end_of_list.h"

#include "program/record_routines.h"

#include <string>

namespace marvent {

bool atEndOfList(Program& p, std::int16_t record) {
    return isEndRecord(p.workingSet.line1) || recordBeyondEnd(p, record);
}

}  // namespace marvent
