// The one font of printed pages: DejaVu Sans Mono (Debian's fonts-dejavu-core), found through fontconfig
// and used through cairo's FreeType support.
#pragma once

#include <cairo.h>

#include <string>

namespace marvent {

inline constexpr const char* kMonoFontFamily = "DejaVu Sans Mono";

// Where the font is: its file and the face's index in it.
struct MonoFontFile {
    std::string path;
    int index = 0;
};

// A new reference to the font face, or nothing and the reason in `error` when the font is not installed
// (fontconfig would offer another family in its place); where it is in `file` when asked.
cairo_font_face_t* openMonoFont(std::string& error, MonoFontFile* file = nullptr);

// A face of its own of the font in `file`, with a FreeType library of its own, so that a thread drawing
// with it never waits on the locks of another thread's font. Nothing, and the reason, when the file cannot
// be opened.
cairo_font_face_t* openMonoFontFile(const MonoFontFile& file, std::string& error);

}  // namespace marvent
