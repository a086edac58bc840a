#include "pdf/mono_font_file.h"

#include <cstring>

namespace marvent {

FcPattern* matchMonoFont(std::string& error) {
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
    return found;
}

bool fileOfMatch(FcPattern* found, MonoFontFile& file) {
    FcChar8* path = nullptr;
    int index = 0;
    if (FcPatternGetString(found, FC_FILE, 0, &path) != FcResultMatch) return false;
    file.path = reinterpret_cast<const char*>(path);
    file.index = FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    return true;
}

bool findMonoFontFile(MonoFontFile& file, std::string& error) {
    FcPattern* found = matchMonoFont(error);
    if (!found) return false;
    const bool ok = fileOfMatch(found, file);
    if (!ok) error = std::string("the font ") + kMonoFontFamily + " has no file";
    FcPatternDestroy(found);
    return ok;
}

}  // namespace marvent

// fontconfig loses a few bytes reading its configuration, once per process: the leak checker of a
// sanitized build is told so, and reports only what this program loses.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
