/*
 * Turns fontconfig's match for the one font of printed pages into a cairo font face, which the
 * caller must destroy.
 */
#include "pdf/mono_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

namespace marvent {

cairo_font_face_t* openMonoFont(std::string& error, MonoFontFile* file) {
    FcPattern* found = matchMonoFont(error);
    if (!found) return nullptr;
    if (file) (void)fileOfMatch(found, *file);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(found);
    FcPatternDestroy(found);
    // cairo reports a failure through the face's status, not a null pointer, so the reason is read
    // before the face is destroyed.
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        error = std::string("the font ") + kMonoFontFamily +
                " cannot be used: " + cairo_status_to_string(cairo_font_face_status(face));
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return face;
}

}  // namespace marvent
