// The meaning of an entry at the edit prompt.
#include "review/edit_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace marvent {
namespace {

TEST(EditEntryChoice, EntriesAndTheRecordsTheyName) {
    struct Case {
        std::string entry;
        EditChoice choice;
        int record;
    } cases[] = {
        {"", EditChoice::ReturnToMenu, 0},
        {"0", EditChoice::ReturnToMenu, 0},
        {"B", EditChoice::Browse, 0},
        {"b", EditChoice::Browse, 0},
        {"1", EditChoice::Record, 2},
        {"12", EditChoice::Record, 13},
        // Halfway sums go to the even neighbour.
        {"0.5", EditChoice::Record, 2},
        {"1.5", EditChoice::Record, 2},
        {"2.5", EditChoice::Record, 4},
        {"&H2", EditChoice::Record, 3},
        {"3 APPLES", EditChoice::Record, 4},
        // The header, record 1, is no question.
        {"00", EditChoice::AskAgain, 0},
        {"X", EditChoice::AskAgain, 0},
        {"0.3", EditChoice::AskAgain, 0},
        {"-0.4", EditChoice::AskAgain, 0},
        {"BROWSE", EditChoice::AskAgain, 0},
        {"b2", EditChoice::AskAgain, 0},
        {"bb", EditChoice::AskAgain, 0},
        // Record numbers below 1 go to the guarded read, which returns to the menu.
        {"-1", EditChoice::Record, 0},
        {"-0.5", EditChoice::Record, 0},
        {"-32769", EditChoice::Record, -32768},
        {"-32769.5", EditChoice::Record, -32768},
        {"-32769.6", EditChoice::ReturnToMenu, 0},
        {"-1E300", EditChoice::ReturnToMenu, 0},
        {"-1E400", EditChoice::ReturnToMenu, 0},
        // Beyond any 16-bit record number.
        {"32766", EditChoice::Record, 32767},
        {"32766.4", EditChoice::Record, 32767},
        {"32766.5", EditChoice::BeyondFile, 0},
        {"40000", EditChoice::BeyondFile, 0},
        {"1E400", EditChoice::BeyondFile, 0},
    };
    for (const Case& c : cases) {
        const EditEntry e = editEntryChoice(c.entry);
        EXPECT_EQ(e.choice, c.choice) << '"' << c.entry << '"';
        if (c.choice == EditChoice::Record) {
            EXPECT_EQ(e.record, c.record) << '"' << c.entry << '"';
        }
    }
}

}  // namespace
}  // namespace marvent
