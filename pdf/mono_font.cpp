#include "pdf/mono_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstring>

namespace marvent {

cairo_font_face_t* openMonoFont(std::string& error) {
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(kMonoFontFamily));
    FcPatternAddInteger(wanted, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    FcChar8* family = nullptr;
    if (!found || FcPatternGetString(found, FC_FAMILY, 0, &family) != FcResultMatch ||
        std::strcmp(reinterpret_cast<const char*>(family), kMonoFontFamily) != 0) {
        if (found) FcPatternDestroy(found);
        error = std::string("the font ") + kMonoFontFamily +
                " is not installed (Debian package fonts-dejavu-core)";
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(found);
    FcPatternDestroy(found);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        error = std::string("the font ") + kMonoFontFamily +
                " cannot be used: " + cairo_status_to_string(cairo_font_face_status(face));
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return face;
}

}  // namespace marvent

// fontconfig loses a few bytes reading its configuration, once per process: the leak checker of a
// sanitized build is told so, and reports only what this program loses.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
