// The one font of printed pages, DejaVu Sans Mono (Debian's fonts-dejavu-core), as fontconfig finds it.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace marvent {

inline constexpr const char* kMonoFontFamily = "DejaVu Sans Mono";

// Where the font is: its file and the face's index in it.
struct MonoFontFile {
    std::string path;
    int index = 0;
};

// fontconfig's match for the font (the caller destroys it), or nothing and the reason in `error` when the
// font is not installed (fontconfig would offer another family in its place).
FcPattern* matchMonoFont(std::string& error);
// The file and face of a match; false when it names none.
bool fileOfMatch(FcPattern* found, MonoFontFile& file);
// The match, as the file and face of the match.
bool findMonoFontFile(MonoFontFile& file, std::string& error);

}  // namespace marvent
