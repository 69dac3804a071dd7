// When DOS refuses to create a file, for the two platforms that create real
// files for it: the PC model (in a test's scratch directory) and the
// terminal (in the current directory). A refused create answers with
// pc::error_access_denied, and the first handle that a create gives is
// pc::first_free_handle.
#pragma once

#include <errno.h>
#include <sys/stat.h>

namespace sim {

// Function 3Ch creates a file or empties the one of that name, except a
// read-only file or a name that is no file at all (a directory, a device).
// DOS's read-only mark is kept in the permission bits: a file that no one
// may write. It is read off them rather than left to the host's open, which
// lets root write anything. Gives the reason as an errno value (EACCES, or
// EISDIR for a directory), or 0 when the create may go ahead.
inline int create_refusal(const char* path) {
    struct stat status;
    if (stat(path, &status) != 0) return 0;
    if (S_ISREG(status.st_mode) && (status.st_mode & 0222) != 0) return 0;
    return S_ISDIR(status.st_mode) ? EISDIR : EACCES;
}

}  // namespace sim
