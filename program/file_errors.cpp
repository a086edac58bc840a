/*
 * Turns an errno value into a report code with one switch; the step matters just for ENOENT,
 * EWOULDBLOCK and unlisted values.
 */
#include "program/file_errors.h"

#include <cerrno>

#include "console/report_codes.h"

namespace marvent {

ErrorCode fileErrorCode(int e, FileStep step) {
    switch (e) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return ErrorCode::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return ErrorCode::PermissionDenied;
        case EIO: return ErrorCode::DeviceIOError;
        case EMFILE:
        case ENFILE: return ErrorCode::TooManyFiles;
        case ENOMEM: return ErrorCode::OutOfMemory;
        case ENAMETOOLONG: return ErrorCode::BadFileName;
        case EBADF: return ErrorCode::BadFileNameOrNumber;
        case ENOTDIR: return ErrorCode::PathNotFound;
        // Opening creates a missing file, so there only a missing directory can be meant.
        case ENOENT: return step == FileStep::Remove ? ErrorCode::FileNotFound : ErrorCode::PathNotFound;
        case ENXIO:
        case ENODEV:
        // This name, EMEDIUMTYPE and EUCLEAN are Linux additions to the POSIX set, so other
        // systems may not define them.
        case ENOMEDIUM: return ErrorCode::DiskNotReady;
        case EMEDIUMTYPE:
        case EUCLEAN: return ErrorCode::DiskMediaError;
        case EISDIR: return ErrorCode::PathFileAccessError;
        // The lock of another program on the question file.
        case EWOULDBLOCK:
            // EAGAIN has the same value on Linux and lands here too; a case label of its own would
            // be a duplicate and not compile.
            return step == FileStep::Open ? ErrorCode::PermissionDenied : ErrorCode::DeviceIOError;
        // An unlisted value, 0 included, still gets a code, so the caller has something to report.
        default: return step == FileStep::Access ? ErrorCode::DeviceIOError : ErrorCode::PathFileAccessError;
    }
}

}  // namespace marvent
