/*
 * Holds the factory through which callers obtain a file system they own.
 */
#include "quizfile/file_system.h"

namespace marvent {

std::unique_ptr<FileSystem> openWorkingDirectory(const std::string&) { return std::make_unique<FileSystem>(); }

}  // namespace marvent
