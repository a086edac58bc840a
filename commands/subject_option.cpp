/*
 * Turns the --subject text into the file's bytes, or tells every fault and gives nothing. A text
 * that converts whole skips the folding; otherwise it is built again character by character, with
 * folds put in.
 */
#include "commands/subject_option.h"

#include <vector>

#include "codepage/utf8.h"
#include "commands/fold_option.h"
#include "formats/input_text.h"

namespace marvent {

std::optional<std::string> subjectOption(Diagnostics& diagnostics, const std::string& utf8,
                                         const std::string& fold, ExitStatus& status) {
    std::vector<Unstorable> bad;
    std::string subject = toFileText(utf8, bad);
    if (!bad.empty()) {
        // Folded where --fold says so; the helper is asked only when there is something to fold.
        TextFolding folding(foldLevel(fold));
        // This first pass offers each lacking character to `folding`, so that fetchFolds can get
        // them together before the second pass uses them. Invalid UTF-8 has no character to fold.
        for (const Unstorable& u : bad)
            if (!u.invalidUtf8) folding.fold(u.code);
        fetchFolds(folding);
        subject.clear();
        std::vector<Unstorable> left;
        int column = 1;
        // `column` counts characters, not bytes: in "a€é" the last one is column 3, though it
        // starts at byte 4.
        for (std::size_t pos = 0; pos < utf8.size(); ++column) {
            const Utf8Char c = decodeUtf8(utf8, pos);
            const std::string one = utf8.substr(pos, c.length);
            pos += c.length;
            std::vector<Unstorable> none;
            const std::string byte = toFileText(one, none);
            const std::string* folded = none.empty() || !c.valid ? nullptr : folding.fold(c.code);
            if (none.empty()) {
                subject += byte;
            } else if (folded) {
                subject += *folded;
            } else {
                diagnostics.error({"--subject", 1, column},
                                  unstorableMessage({column, c.code, !c.valid}, "cannot be printed") +
                                      (c.valid ? folding.suggestion(c.code) : ""));
                // The loop goes on after a fault, so one run tells them all.
                left.push_back({column, c.code, !c.valid});
            }
        }
        if (!left.empty()) {
            status = ExitStatus::InputFault;
            return std::nullopt;
        }
        // Reached only when nothing is left over: a refused subject gets errors but no fold
        // warnings.
        for (const TextFolding::Folded& f : folding.takeFolded())
            diagnostics.warning({"--subject"}, foldedMessage(f));
    }
    // Measured after folding, in the file's bytes: 255 pass, 256 are refused.
    if (subject.size() > kLongestSubject) {
        diagnostics.error("--subject: at most " + std::to_string(kLongestSubject) + " characters, not " +
                          std::to_string(subject.size()));
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    return subject;
}

}  // namespace marvent
