// The paper a printout is laid out for, in PostScript points (1/72 inch): the size that libpaper names
// (PAPERSIZE, else the system's paper file, /etc/papersize), A4 when nothing names one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marvent {

struct PaperSize {
    std::string name;  // as libpaper knows it: "a4", "letter", ...
    double width = 0;
    double height = 0;
};

// The paper called `name` (any case); nothing for a name that libpaper does not know.
std::optional<PaperSize> paperSizeNamed(std::string_view name);

struct SystemPaper {
    std::optional<PaperSize> paper;  // none when the name is unknown
    std::string name;                // the name that was asked for
};
// The paper of this machine and user: `paperSize` (the value of PAPERSIZE) when it is set, else what
// libpaper finds (PAPERSIZE, PAPERCONF or the system's paper file); A4 when nothing names one.
SystemPaper systemPaperSize(std::string_view paperSize);

}  // namespace marvent
