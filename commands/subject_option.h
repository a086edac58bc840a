// The --subject of the commands that print a test: UTF-8 from the command line, printed in the file's
// bytes in every page heading.
#pragma once

#include <optional>
#include <string>

#include "commands/diagnostics.h"
#include "commands/exit_status.h"

namespace marvent {

// The most the menu's heading set-up takes.
inline constexpr std::size_t kLongestSubject = 255;

// `utf8` in the file's bytes, a character that the code page lacks folded as `fold` (--fold) says, each
// fold warned; nothing, with every fault told and `status` set, when a character has no byte (InputFault,
// located as --subject:1:COL, "cannot be printed" and the fold --fold would write) or the subject is
// longer than kLongestSubject (Usage).
std::optional<std::string> subjectOption(Diagnostics& diagnostics, const std::string& utf8,
                                         const std::string& fold, ExitStatus& status);

}  // namespace marvent
