// The fold helper marvent-fold (helpers/fold.cpp, with ICU) asked for what only ICU knows: the folds of
// the characters that a folding wants, and the NFC of a text. Each is asked only when there is something
// to ask, so that work with nothing to fold starts no helper.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/text_folding.h"

namespace marvent {

// Learns the folds of every character `folding` wants; false, with nothing learnt, when the helper is
// missing or fails (the errors then name no fold).
bool fetchFolds(TextFolding& folding);

// `utf8` composed (Unicode NFC); nothing when the helper is missing or fails.
std::optional<std::string> composedText(std::string_view utf8);

}  // namespace marvent
