// The one font of printed pages (pdf/mono_font_file.h) used through cairo's FreeType support.
#pragma once

#include <cairo.h>

#include <string>

#include "pdf/mono_font_file.h"

namespace marvent {

// A new reference to the font face, or nothing and the reason in `error` when the font is not installed
// (fontconfig would offer another family in its place); where it is in `file` when asked.
cairo_font_face_t* openMonoFont(std::string& error, MonoFontFile* file = nullptr);

}  // namespace marvent
