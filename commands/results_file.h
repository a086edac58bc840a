// RESULTS.CSV: one line per sitting handed in, "finished,student,version,right,questions,1,2,...", after a
// header of those names. Many sittings append to one file at once: each line is written whole under the
// file's exclusive lock (waited for: a hand-in holds it for milliseconds), then synced.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"

namespace marvent {

inline constexpr const char* kDefaultResultsFile = "RESULTS.CSV";

// The header's fields for a test of `questions` questions.
std::vector<std::string> resultsHeader(int questions);
// RESULTS.CSV beside the question file `quizPath`.
std::string resultsBeside(const std::string& quizPath);
// `when` in ISO 8601 with the local offset: "2025-03-14T09:26:53+01:00".
std::string isoTime(std::time_t when);

// Whether `path` can take the results of a test of `questions` questions: missing (then created empty:
// `created`), empty, or beginning with its header, and open for writing. Refused with a message otherwise
// (status 1), or when it cannot be opened for writing or read (status 3).
ExitStatus checkResultsFile(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                            int questions, bool& created);
// Removes `path` when it is still empty: the file checkResultsFile created for a sitting handed in never.
void removeIfEmpty(CommandContext& context, const std::string& path);

// Appends `row` (a whole CSV row with its line end) to `path`, creating the file with its header when it is
// missing or empty. The header is checked again under the lock. A file whose last line has no line end
// (an earlier write cut short) gets one first, so that no two lines run together. A file that ends with
// `row` already (an earlier attempt whose sync failed) is only synced: trying again adds no second line.
// A row that cannot be written whole is cut back off (ftruncate to the old length) under the same lock.
ExitStatus appendResult(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                        int questions, const std::string& row);

}  // namespace marvent
