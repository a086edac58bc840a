// What the program was doing when the file system refused: the same errno means different things in each.
#pragma once

namespace marvent {

// Open covers every step that names a file: opening, creating and renaming.
enum class FileStep { Open, Access, Remove };

}  // namespace marvent
