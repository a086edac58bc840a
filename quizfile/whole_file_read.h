// The one way a whole file is read: opened (a file that exists), locked or waited for, read in one go and
// closed, the first error kept. A caller that goes on to replace the file keeps it open and locked.
//
//     WholeFile read;
//     int e = readWholeFile(files, "QUIZ.DAT", {.lock = LockKind::Exclusive, .keepOpen = true}, read);
//     // e: 0, or the errno of the first step that failed; read.bytes, read.file
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "quizfile/file_system.h"

namespace marvent {

// What a read does when another program holds the lock: refuses at once (EWOULDBLOCK); waits for it, for
// files every holder keeps locked only for a moment (FileSystem::openWaiting); or waits up to
// kLockPatience and then refuses, for a file the console program may hold for as long as an action runs.
enum class LockWait { Refuse, Wait, Briefly };

struct WholeFileRead {
    LockKind lock = LockKind::Shared;
    LockWait wait = LockWait::Refuse;
    bool keepOpen = false;    // the file stays open and locked in WholeFile::file
    bool map = false;         // mapped into memory where the file system can (kept open while mapped)
    bool attributes = false;  // its attributes read too, before its bytes
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();  // a longer file: EFBIG, unread
};

struct WholeFile {
    std::unique_ptr<File> file;  // open and locked where kept (or mapped); else none
    FileAttributes attributes;   // where asked for
    std::string bytes;           // the whole file as read, unless mapped
    std::string_view mapped;     // the mapped file, valid while `file` lives
    bool isMapped() const { return mapped.data() != nullptr; }
    std::string_view view() const { return isMapped() ? mapped : std::string_view(bytes); }
};

// Reads the existing file `name` whole, as `how` says: 0, or the errno of the first failure (ENOENT for a
// missing file, EWOULDBLOCK for a lock held elsewhere), the file closed then.
[[nodiscard]] int readWholeFile(FileSystem& files, const std::string& name, const WholeFileRead& how,
                                WholeFile& out);

}  // namespace marvent
