#include "print/end_of_list.h"

#include <string>

namespace marvent {

bool atEndOfList(Program& p, std::int16_t record) {
    const std::string& line1 = p.records.workingSet.line1;
    if (!line1.empty() && line1.front() == '0') return true;
    return p.records.recordBeyondEnd(record);
}

}  // namespace marvent
