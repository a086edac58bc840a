#include "commands/fold_option.h"

namespace marvent {

void addFoldOption(CLI::App& app, std::string& value) {
    // A flag, so that it never takes the next argument: "--fold" gives "true", "--fold=letters" its word.
    app.add_flag("--fold", value,
                 "fold the punctuation, symbols and spaces that code page 437 lacks; =letters: letters too")
        ->option_text("[=letters]")
        ->check(CLI::Validator(
            [](std::string& s) {
                return s == "true" || s == "letters" ? "" : "--fold is given alone or as --fold=letters";
            },
            ""));
}

FoldLevel foldLevel(const std::string& value) {
    return value == "letters" ? FoldLevel::Letters : value.empty() ? FoldLevel::None : FoldLevel::Punctuation;
}

}  // namespace marvent
