// A line read from the terminal with its echo off: the teacher's kiosk code.
#pragma once

#include <optional>
#include <string>

namespace marvent {

// After `prompt` on standard error, a line of standard input; not shown when it is a terminal. Nothing at
// the end of input.
std::optional<std::string> readSecretLine(const std::string& prompt);

}  // namespace marvent
