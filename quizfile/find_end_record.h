// Where the list of questions ends, as the header says or, when the header is damaged, as the records say.
#pragma once

#include <cstdint>

#include "quizfile/record_access.h"

namespace marvent {

// The record that closes the list: the one the header names (endRecord) when it is an end record.
// Otherwise (a header that names a question, itself or a record the file does not hold, as a damaged
// file or an interrupted commit leaves it) the first end record at or behind the named record, searched
// from record 2 when the named one is the header or lies beyond the file; failing that, the first record
// that the file does not hold. A header that names no record (endRecord below 1) gives its value as it
// is. The records looked at are read into the working set.
std::int16_t findEndRecord(RecordAccess& r);

}  // namespace marvent
