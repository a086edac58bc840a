// The folds of the characters that a command met and the file cannot hold, asked of the fold helper
// marvent-fold once, and only when there are some: a command with nothing to fold starts no helper.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "formats/text_folding.h"

namespace marvent {

// --fold (punctuation, symbols and spaces) and --fold=letters (letters too), into `value` ("true" or
// "letters"; empty when not given).
void addFoldOption(CLI::App& app, std::string& value);
FoldLevel foldLevel(const std::string& value);

// Learns the folds of every character `folding` wants from the helper; false, with nothing learnt, when
// the helper is missing or fails (the errors then name no fold).
bool fetchFolds(TextFolding& folding);

}  // namespace marvent
