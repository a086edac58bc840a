// A failure of the file system as a value: its errno, and what the program was doing when the system
// refused (the same errno means different things in each).
#pragma once

namespace marvent {

// Open covers every step that names a file: opening, creating and renaming.
enum class FileStep { Open, Access, Remove };

// 0, or the errno of a failed step and what the step was doing.
struct FileFailure {
    int error = 0;
    FileStep step = FileStep::Access;
    explicit operator bool() const { return error != 0; }
};

}  // namespace marvent
