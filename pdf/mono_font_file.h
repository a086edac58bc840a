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

// fontconfig's match for the font (the caller destroys it) in `config` (nothing: the whole configuration),
// or nothing and the reason in `error` when the font is not installed (fontconfig would offer another
// family in its place).
FcPattern* matchMonoFont(std::string& error, FcConfig* config = nullptr);
// The file and face of a match; false when it names none.
bool fileOfMatch(FcPattern* found, MonoFontFile& file);
// The file and face of the font: looked for first in fontconfig's usual folders alone (unless a
// FONTCONFIG_ variable names a configuration), then through the whole configuration.
bool findMonoFontFile(MonoFontFile& file, std::string& error);

}  // namespace marvent
