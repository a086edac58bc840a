// What an entry at the edit prompt asks for: the end of the review, the browse, or a record by number.
// A pure function of the typed item.
#pragma once

#include <cstdint>
#include <string_view>

namespace marvent {

enum class EditChoice {
    ReturnToMenu,  // empty, "0", or a record number below -32768
    Browse,        // "B" or "b"
    AskAgain,      // the value selects record 1, the header, which is no question
    BeyondFile,    // a record number above 32767: beyond every file
    Record,        // `record`, still to be checked against the file
};

struct EditEntry {
    EditChoice choice = EditChoice::ReturnToMenu;
    std::int16_t record = 0;
};

// The record number of an entry is its leading number plus 1, rounded half to even: question n is
// record n + 1. An entry that does not begin with a number has the value 0.
EditEntry editEntryChoice(std::string_view entry);

}  // namespace marvent
