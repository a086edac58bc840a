/*
 * Turns a keys file into the keys of its versions, then one of those keys into the quiz as that
 * version has it. readKeysFile comes first; sitVersion looks the version number up in its result.
 */
#include "commands/keys_file.h"

#include "commands/input_file.h"
#include "grading/grade_keys.h"
#include "grading/keyed_version.h"

namespace marvent {

std::optional<VersionKeys> readKeysFile(CommandContext& context, Diagnostics& diagnostics,
                                        const std::string& path, const Quiz& quiz, ExitStatus& status) {
    const std::optional<std::string> bytes = readInputFile(context, diagnostics, path, status);
    if (!bytes) return std::nullopt;
    std::vector<CsvFault> faults;
    VersionKeys keys = readVersionKeys(*bytes, quiz, faults);
    // Faults neither change `status` nor hold the keys back, so a caller learns of them from
    // `diagnostics`, not from the return value.
    for (const CsvFault& f : faults) diagnostics.error(InputLocation{path, f.line, f.column}, f.message);
    return keys;
}

bool sitVersion(Diagnostics& diagnostics, const std::string& keysPath, const VersionKeys& keys, int version,
                const Quiz& quiz, Quiz& out) {
    if (version == 0) {
        out = quiz;
        return true;
    }
    const auto key = keys.find(version);
    if (key == keys.end()) {
        diagnostics.error(InputLocation{keysPath}, "holds no version " + std::to_string(version));
        return false;
    }
    std::vector<std::string> faults;
    // `out` is assigned before the faults are told, so a caller may use it only after true.
    out = keyedVersion(quiz, key->second, faults);
    for (const std::string& f : faults)
        diagnostics.error(InputLocation{keysPath}, "version " + std::to_string(version) + ", " + f +
                                                       ": these keys are not of this question file");
    return faults.empty();
}

}  // namespace marvent
