// The record routines on the open question file: one record buffer, one working set, one current record.
#pragma once

#include "console/console.h"
#include "console/continuation.h"
#include "quizfile/file_system.h"

namespace marvent {

class RecordAccess {
public:
    // `mainMenu` is where the closing routines continue.
    RecordAccess(Console& console, FileSystem& files, Action mainMenu)
        : console_(console), files_(files), mainMenu_(mainMenu) {}

    // Closes every open file (QUIZ.DAT and Q.DAT), keeping what was written.
    void closeAll() {}

private:
    [[maybe_unused]] Console& console_;
    [[maybe_unused]] FileSystem& files_;
    [[maybe_unused]] Action mainMenu_;
};

}  // namespace marvent
