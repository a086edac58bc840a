#include "review/edit_entry.h"

#include <limits>

#include "console/value_parser.h"
#include "quizfile/record_layout.h"

namespace marvent {

EditEntry editEntryChoice(std::string_view entry) {
    if (entry.empty() || entry == "0") return {EditChoice::ReturnToMenu};
    if (entry == "B" || entry == "b") return {EditChoice::Browse};
    const double record = roundHalfEven(leadingNumber(entry) + 1);
    if (record == 1) return {EditChoice::AskAgain};
    if (record > kLastRecord) return {EditChoice::BeyondFile};
    // Also a value that is no number at all: nothing is read for it.
    if (!(record >= std::numeric_limits<std::int16_t>::min())) return {EditChoice::ReturnToMenu};
    return {EditChoice::Record, static_cast<std::int16_t>(record)};
}

}  // namespace marvent
