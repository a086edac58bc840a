// The file system seam: how the question files are opened, read, written, synced, renamed and deleted.
#pragma once

#include <memory>
#include <string>

namespace marvent {

class FileSystem {
public:
    virtual ~FileSystem() = default;
};

// The file system of a directory: "." for the program, a temporary directory for a test session.
std::unique_ptr<FileSystem> openWorkingDirectory(const std::string& directory);

}  // namespace marvent
