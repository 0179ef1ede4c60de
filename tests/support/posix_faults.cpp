// The wrapped POSIX calls: a fault set by the test, or the real call.
#include "posix_faults.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace posix_faults {

int interruptions = 0;
int open_error = 0;
int opendir_error = 0;
int renames_before_failure = -1;
int rename_failures = -1;

void clear() {
  interruptions = 0;
  open_error = 0;
  opendir_error = 0;
  renames_before_failure = -1;
  rename_failures = -1;
}

}  // namespace posix_faults

namespace {

// Takes one interruption when one is due.
bool interrupted() {
  if (posix_faults::interruptions <= 0)
    return false;
  posix_faults::interruptions--;
  errno = EINTR;
  return true;
}

}  // namespace

// The names are the linker's: --wrap=f sends calls of f to __wrap_f and
// makes __real_f the system's own.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {

ssize_t __real_read(int handle, void* into, std::size_t count);
ssize_t __real_write(int handle, const void* bytes, std::size_t count);
int __real_open(const char* path, int flags, ...);
DIR* __real_opendir(const char* path);
int __real_rename(const char* from, const char* to);

ssize_t __wrap_read(int handle, void* into, std::size_t count) {
  return interrupted() ? -1 : __real_read(handle, into, count);
}

ssize_t __wrap_write(int handle, const void* bytes, std::size_t count) {
  return interrupted() ? -1 : __real_write(handle, bytes, count);
}

int __wrap_open(const char* path, int flags, ...) {
  if (posix_faults::open_error != 0) {
    errno = posix_faults::open_error;
    return -1;
  }
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list more;
    va_start(more, flags);
    mode = va_arg(more, mode_t);
    va_end(more);
  }
  return __real_open(path, flags, mode);
}

DIR* __wrap_opendir(const char* path) {
  if (posix_faults::opendir_error != 0) {
    errno = posix_faults::opendir_error;
    return nullptr;
  }
  return __real_opendir(path);
}

int __wrap_rename(const char* from, const char* to) {
  if (posix_faults::renames_before_failure > 0) {
    posix_faults::renames_before_failure--;
  } else if (posix_faults::renames_before_failure == 0 && posix_faults::rename_failures != 0) {
    if (posix_faults::rename_failures > 0)
      posix_faults::rename_failures--;
    errno = EACCES;
    return -1;
  }
  return __real_rename(from, to);
}

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
