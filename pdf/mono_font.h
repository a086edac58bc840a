// The one font of printed pages: DejaVu Sans Mono (Debian's fonts-dejavu-core), found through fontconfig
// and used through cairo's FreeType support.
#pragma once

#include <cairo.h>

#include <string>

namespace marvent {

inline constexpr const char* kMonoFontFamily = "DejaVu Sans Mono";

// A new reference to the font face, or nothing and the reason in `error` when the font is not installed
// (fontconfig would offer another family in its place).
cairo_font_face_t* openMonoFont(std::string& error);

}  // namespace marvent
