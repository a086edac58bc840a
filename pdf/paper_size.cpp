/*
 * Looks papers up through libpaper, by a given name or by the one the system names, and copies
 * their sizes out.
 */
#include "pdf/paper_size.h"

#include <paper.h>

#include <cstdlib>

namespace marvent {

namespace {
constexpr const char* kDefaultPaper = "a4";
}  // namespace

std::optional<PaperSize> paperSizeNamed(std::string_view name) {
    if (name.empty()) return std::nullopt;
    paperinit();
    const std::string wanted(name);
    std::optional<PaperSize> size;
    if (const struct paper* p = paperinfo(wanted.c_str()))
        size = PaperSize{papername(p), paperpswidth(p), paperpsheight(p)};
    // The result holds copies by now, so libpaper's own data can go.
    paperdone();
    return size;
}

SystemPaper systemPaperSize(std::string_view paperSize) {
    SystemPaper result;
    if (!paperSize.empty()) {
        // An unknown name stays in `name` with `paper` empty; A4 does not take its place.
        result.name = paperSize;
        result.paper = paperSizeNamed(paperSize);
        return result;
    }
    paperinit();
    // PAPERSIZE, then PAPERCONF or the system's paper file; nothing when none of them names a paper.
    char* named = systempapername();
    result.name = named && *named ? named : kDefaultPaper;
    std::free(named);
    // Closed here because paperSizeNamed opens libpaper again itself.
    paperdone();
    result.paper = paperSizeNamed(result.name);
    return result;
}

}  // namespace marvent
