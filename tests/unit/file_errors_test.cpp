// Which report each failure of the file system gets.
#include "program/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "console/fatal_error.h"

namespace marvent {
namespace {

// Each row goes through fileErrorCode and then errorMessage. The step matters as well as the
// errno: ENOENT is "Path not found" on opening but "File not found" on removing. Others, such as
// EIO and EROFS, read the same for both steps listed.
TEST(FileErrors, EachKindOfFailureHasItsReport) {
    // Several errno values share one message, so a row stands for each value rather than each
    // message. EUCLEAN and ENOMEDIUM are Linux values, which ties the table to that platform. A
    // new special case in the mapping needs its own row here, with the step it applies to.
    struct Case {
        int errnoValue;
        FileStep step;
        const char* message;
    } cases[] = {
        {ENOSPC, FileStep::Access, "Disk full"},
        {EDQUOT, FileStep::Access, "Disk full"},
        {EFBIG, FileStep::Access, "Disk full"},
        {EACCES, FileStep::Open, "Permission denied"},
        {EPERM, FileStep::Open, "Permission denied"},
        {EROFS, FileStep::Open, "Permission denied"},
        {EROFS, FileStep::Access, "Permission denied"},
        {EACCES, FileStep::Remove, "Permission denied"},
        {EISDIR, FileStep::Open, "Path/File access error"},
        {EINVAL, FileStep::Open, "Path/File access error"},  // not a regular file
        {ELOOP, FileStep::Open, "Path/File access error"},
        {EWOULDBLOCK, FileStep::Open, "Permission denied"},  // locked by another program
        {EIO, FileStep::Access, "Device I/O error"},
        {EIO, FileStep::Open, "Device I/O error"},
        {EMFILE, FileStep::Open, "Too many files"},
        {ENFILE, FileStep::Open, "Too many files"},
        {ENOMEM, FileStep::Open, "Out of memory"},
        {ENAMETOOLONG, FileStep::Open, "Bad file name"},
        {ENOENT, FileStep::Open, "Path not found"},
        {ENOTDIR, FileStep::Open, "Path not found"},
        {ENOENT, FileStep::Remove, "File not found"},
        {EBADF, FileStep::Access, "Bad file name or number"},
        {ENXIO, FileStep::Open, "Disk not ready"},
        {ENOMEDIUM, FileStep::Access, "Disk not ready"},
        {EUCLEAN, FileStep::Access, "Disk-media error"},
        {ESTALE, FileStep::Access, "Device I/O error"},  // anything else while reading or writing
        {EBUSY, FileStep::Remove, "Path/File access error"},
    };
    // A failure prints the errno; where a value is listed under two steps with different messages,
    // the expected message tells the rows apart.
    for (const Case& c : cases)
        EXPECT_EQ(errorMessage(fileErrorCode(c.errnoValue, c.step)), c.message) << c.errnoValue;
}

}  // namespace
}  // namespace marvent
