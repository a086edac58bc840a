// Poppler's command-line tools (Debian poppler-utils) read back the PDFs that tests make.
#pragma once

#include <cstdio>
#include <string>

namespace marvent::test {

// What `command` writes on its standard output.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// pdfinfo's report, empty when the file is no PDF it can read.
inline std::string pdfInfo(const std::string& path) {
    return commandOutput("pdfinfo '" + path + "' 2>/dev/null");
}

// The number of pages pdfinfo finds, 0 for a file it cannot read.
inline int pdfPageCount(const std::string& path) {
    const std::string info = pdfInfo(path);
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

// The text of page `page` (from 1) as pdftotext -layout gives it.
inline std::string pdfPageText(const std::string& path, int page) {
    const std::string p = std::to_string(page);
    return commandOutput("pdftotext -layout -f " + p + " -l " + p + " '" + path + "' - 2>/dev/null");
}

}  // namespace marvent::test
