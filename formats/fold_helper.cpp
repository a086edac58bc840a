/*
 * Runs the "fold" helper process and turns its status and output into a result, with a helper that
 * cannot be run treated like one that fails.
 */
#include "formats/fold_helper.h"

#include <vector>

#include "quizfile/helper_process.h"

namespace marvent {

bool fetchFolds(TextFolding& folding) {
    if (folding.wanted().empty()) return true;
    // The reply is read against the same list that the request was made from.
    const std::vector<char32_t> asked = folding.wanted();
    try {
        const HelperResult r = runHelper("fold", {}, foldRequest(asked));
        return r.status == 0 && learnFoldReply(r.output, asked, folding);
    } catch (const HelperUnavailable&) {
        return false;
    }
}

std::optional<std::string> composedText(std::string_view utf8) {
    try {
        HelperResult r = runHelper("fold", {"nfc"}, utf8);
        if (r.status != 0) return std::nullopt;
        return std::move(r.output);
    } catch (const HelperUnavailable&) {
        return std::nullopt;
    }
}

}  // namespace marvent
