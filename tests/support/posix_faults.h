// Faults put into the POSIX calls under the real system layer, for tests
// linked with the linker's --wrap for read, write, open, opendir and
// rename: each
// wrapped call fails as set here, and otherwise does what the system does.
#pragma once

namespace posix_faults {

// The next this many calls of read and write fail as interrupted (EINTR).
extern int interruptions;
// When not 0, every open fails with this error.
extern int open_error;
// When not 0, every opendir fails with this error.
extern int opendir_error;
// When not negative, renames succeed this many times, then fail (EACCES)
// rename_failures times, or every time when that is negative.
extern int renames_before_failure;
extern int rename_failures;

// Clears every fault.
void clear();

}  // namespace posix_faults
