/*
 * Maps an errno to the program's own error code, with the step deciding where one errno can mean
 * different things. It keeps no state, and an errno without a case still gets a code.
 */
#include "quizfile/file_errors.h"

#include <cerrno>

#include "console/fatal_error.h"

namespace marvent {

int fileErrorCode(int e, FileStep step) {
    switch (e) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return error::kDiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return error::kPermissionDenied;
        case EIO:
            return error::kDeviceIOError;
        case EMFILE:
        case ENFILE:
            return error::kTooManyFiles;
        case ENOMEM:
            return error::kOutOfMemory;
        case ENAMETOOLONG:
            return error::kBadFileName;
        case EBADF:
            return error::kBadFileNameOrNumber;
        case ENOTDIR:
            return error::kPathNotFound;
        // Opening creates a missing file, so there only a missing directory can be meant.
        case ENOENT:
            // Only a removal reports the file itself as missing.
            return step == FileStep::Remove ? error::kFileNotFound : error::kPathNotFound;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return error::kDiskNotReady;
        case EMEDIUMTYPE:
        case EUCLEAN:
            return error::kDiskMediaError;
        case EISDIR:
            return error::kPathFileAccessError;
        // The lock of another program on the question file.
        case EWOULDBLOCK:
            // Met while opening, it means the file is locked, reported as permission denied; in
            // other steps it counts as a device error.
            return step == FileStep::Open ? error::kPermissionDenied : error::kDeviceIOError;
        default:
            // ELOOP from opening a dangling link, for example, ends here as kPathFileAccessError.
            return step == FileStep::Access ? error::kDeviceIOError : error::kPathFileAccessError;
    }
}

}  // namespace marvent
