/*
 * Turns the subject given on the command line into the file's bytes, or refuses it with a message
 * and an exit status.
 */
#include "commands/subject_option.h"

#include <vector>

#include "formats/input_text.h"

namespace marvent {

std::optional<std::string> subjectOption(Diagnostics& diagnostics, const std::string& utf8,
                                         ExitStatus& status) {
    std::vector<Unstorable> bad;
    std::string subject = toFileText(utf8, bad);
    // Each character that cannot be stored is told before the refusal, so one run shows them all.
    for (const Unstorable& u : bad) diagnostics.error({"--subject", 1, u.column}, unstorableMessage(u));
    if (!bad.empty()) {
        status = ExitStatus::InputFault;
        return std::nullopt;
    }
    // Measured after the conversion, so the limit counts the file's bytes and not those of the
    // UTF-8 text.
    if (subject.size() > kLongestSubject) {
        diagnostics.error("--subject: at most " + std::to_string(kLongestSubject) + " characters, not " +
                          std::to_string(subject.size()));
        status = ExitStatus::Usage;
        return std::nullopt;
    }
    return subject;
}

}  // namespace marvent
