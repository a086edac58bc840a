// What the leak checker of a sanitizer build is not to report: fontconfig, under cairo's text, keeps
// patterns for the life of the process that no pointer the checker sees leads to.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
