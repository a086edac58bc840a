#include "pdf/mono_font_file.h"

#include <cstdlib>
#include <cstring>

namespace marvent {

namespace {

// The folders and caches of fontconfig's own configuration without its rules, which take it some
// milliseconds to read: the rules choose among families and settings, and only the one family is taken.
constexpr const char* kFontPlaces =
    "<?xml version=\"1.0\"?><fontconfig>"
    "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir><dir prefix=\"xdg\">fonts</dir>"
    "<dir>~/.fonts</dir><cachedir>/var/cache/fontconfig</cachedir>"
    "<cachedir prefix=\"xdg\">fontconfig</cachedir><cachedir>~/.fontconfig</cachedir></fontconfig>";

// The font's file found in the usual folders alone; false where a configuration of the user's own is named
// or the font is not there.
bool findInFontPlaces(MonoFontFile& file) {
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
        if (std::getenv(name)) return false;
    FcConfig* config = FcConfigCreate();
    bool found = false;
    if (config &&
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontPlaces), FcFalse) &&
        FcConfigBuildFonts(config)) {
        std::string error;
        if (FcPattern* match = matchMonoFont(error, config)) {
            found = fileOfMatch(match, file);
            FcPatternDestroy(match);
        }
    }
    if (config) FcConfigDestroy(config);
    return found;
}

}  // namespace

FcPattern* matchMonoFont(std::string& error, FcConfig* config) {
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(kMonoFontFamily));
    FcPatternAddInteger(wanted, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, wanted, &result);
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
    if (findInFontPlaces(file)) return true;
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
