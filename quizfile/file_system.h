// The file system seam: how the question files are opened, read, written, synced, renamed and deleted.
#pragma once

namespace marvent {

class FileSystem {
public:
    virtual ~FileSystem() = default;
};

}  // namespace marvent
