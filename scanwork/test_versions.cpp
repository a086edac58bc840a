/*
 * Gathers what is needed to work with a test's versions: the questions first, then the optional
 * keys, then an order for each version and, from that order, a hash. A fault on the way ends with
 * no result and an error status, so a caller does not get a half-filled set.
 */
#include "scanwork/test_versions.h"

#include "commands/input_file.h"
#include "commands/question_file.h"
#include "grading/grade_keys.h"

namespace marvent {

std::optional<TestVersions> readTestVersions(CommandContext& context, Diagnostics& d, const std::string& file,
                                             const std::string& keys, ExitStatus& status) {
    auto q = openQuestionFile(context, d, file, LockKind::Shared, WhenMissing::Refuse, status);
    if (!q) return std::nullopt;
    q->file.reset();
    TestVersions t;
    t.quiz = std::move(q->quiz);
    const int n = static_cast<int>(t.quiz.questions.size());
    if (n == 0) {
        d.error(file + ": no questions");
        status = ExitStatus::InputFault;
        return std::nullopt;
    }
    if (!keys.empty()) {
        auto bytes = readInputFile(context, d, keys, status);
        if (!bytes) return std::nullopt;
        std::vector<CsvFault> faults;
        t.keys = readVersionKeys(*bytes, t.quiz, faults);
        // Each fault is told with its own line and column before giving up, so one run shows them
        // together.
        for (const CsvFault& f : faults) d.error(InputLocation{keys, f.line, f.column}, f.message);
        if (!faults.empty()) {
            status = ExitStatus::InputFault;
            return std::nullopt;
        }
        for (const auto& [version, key] : t.keys) t.orders[version] = versionOrder(t.keys, version, n);
    } else {
        t.orders[0] = versionOrder(t.keys, 0, n);
    }
    // Runs over the orders, so these must be complete first; both maps end up with the same
    // versions.
    for (const auto& [version, order] : t.orders) t.hashes[version] = testHash(t.quiz, order);
    return t;
}

}  // namespace marvent
