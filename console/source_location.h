// Where a step stands in the program's source: the file and line of a call, taken at the call site.
// (The standard library's own form is not available to every compiler this project is built with.)
#pragma once

namespace marvent {

struct SourceLocation {
    const char* file = "";
    unsigned line = 0;
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE()) {
        return SourceLocation{file, line};
    }
    const char* file_name() const { return file; }
    unsigned line_number() const { return line; }
};

}  // namespace marvent
