#include "pdf/mono_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstring>

namespace marvent {

cairo_font_face_t* openMonoFont(std::string& error, MonoFontFile* file) {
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
    FcChar8* path = nullptr;
    int index = 0;
    if (file && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
        file->path = reinterpret_cast<const char*>(path);
        file->index = FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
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

namespace {

// A face's FreeType library and face, let go of when cairo lets go of the face.
struct OwnFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

void releaseOwnFace(void* data) {
    auto* own = static_cast<OwnFace*>(data);
    if (own->face) FT_Done_Face(own->face);
    if (own->library) FT_Done_FreeType(own->library);
    delete own;
}

const cairo_user_data_key_t kOwnFaceKey{};

}  // namespace

cairo_font_face_t* openMonoFontFile(const MonoFontFile& file, std::string& error) {
    auto* own = new OwnFace();
    if (FT_Init_FreeType(&own->library) != 0 ||
        FT_New_Face(own->library, file.path.c_str(), file.index, &own->face) != 0) {
        releaseOwnFace(own);
        error = std::string("the font ") + kMonoFontFamily + " cannot be opened";
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(own->face, 0);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face, &kOwnFaceKey, own, releaseOwnFace) != CAIRO_STATUS_SUCCESS) {
        error = std::string("the font ") + kMonoFontFamily +
                " cannot be used: " + cairo_status_to_string(cairo_font_face_status(face));
        cairo_font_face_destroy(face);
        releaseOwnFace(own);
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
