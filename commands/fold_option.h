// --fold of the commands that take text in (import, and the --subject of print and versions); the folds
// themselves come from formats/fold_helper.h.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "formats/fold_helper.h"
#include "formats/text_folding.h"

namespace marvent {

// --fold (punctuation, symbols and spaces) and --fold=letters (letters too), into `value` ("true" or
// "letters"; empty when not given).
void addFoldOption(CLI::App& app, std::string& value);
FoldLevel foldLevel(const std::string& value);

}  // namespace marvent
