// Whether a whole-file replace of a file left its new file beside it: FILE.new.XXXXXX (or FILE.new).
#pragma once

#include <filesystem>
#include <string>

namespace marvent::test {

inline bool hasNewFile(const std::filesystem::path& file) {
    const std::string stem = file.filename().string() + ".new";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (name == stem || (name.size() == stem.size() + 7 && name.starts_with(stem + "."))) return true;
    }
    return false;
}

}  // namespace marvent::test
