#include "print/end_of_list.h"

#include <string>

namespace marvent {

bool atEndOfList(Program& p, std::int16_t record) {
    return isEndRecord(p.records.workingSet.line1) || p.records.recordBeyondEnd(record);
}

}  // namespace marvent
