#include "commands/fold_service.h"

#include "quizfile/helper_process.h"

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

bool fetchFolds(TextFolding& folding) {
    if (folding.wanted().empty()) return true;
    const std::vector<char32_t> asked = folding.wanted();
    try {
        const HelperResult r = runHelper("fold", {}, foldRequest(asked));
        return r.status == 0 && learnFoldReply(r.output, asked, folding);
    } catch (const HelperUnavailable&) {
        return false;  // the errors then name no fold
    }
}

}  // namespace marvent
