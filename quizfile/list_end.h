// Where the list of questions ends in a file of `recordsHeld` records (a partial last record counts as
// held), as the header says or, when the header is damaged, as the records say. Pure: the records are
// asked about through `isEndRecordAt`.
#pragma once

#include <cstdint>
#include <functional>

namespace marvent {

// The record the header names (headerEnd) when it is an end record. Otherwise (a header that names a
// question, itself or a record the file does not hold) the first end record at or behind the named
// record, searched from record 2 when the named one is the header, below it or beyond the file; failing
// that, the first record that the file does not hold (at most record 32767).
std::int16_t locateEndRecord(int headerEnd, int recordsHeld, const std::function<bool(int)>& isEndRecordAt);

}  // namespace marvent
