// The raw calls on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system.h"

namespace hyphtest {

namespace {

// Gives the rest of the program one set of raw calls over POSIX descriptors and paths. Failures
// come back as -1 or false with the reason left in errno, which system_error_is_taken_path and
// system_error_text read, so those must be asked before another call changes it. Reads and writes
// start again when a signal interrupts them, but may still move fewer bytes than asked, and the
// caller has to carry on from the returned count.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY;

bool same_name_ignoring_case(const char* a, const char* b);

}  // namespace

#ifdef HYPHTEST_COVERAGE
// gcc's call that writes the coverage counts, which _Exit would lose.
extern "C" void __gcov_dump();
#endif

long system_read_input(unsigned char* into, std::size_t count) {
  return system_read_file(STDIN_FILENO, into, count);
}

bool system_input_is_terminal() {
  return isatty(STDIN_FILENO) == 1;
}

long system_write_output(const unsigned char* bytes, std::size_t count) {
  ssize_t done;
  do {
    done = write(STDOUT_FILENO, bytes, count);
  } while (done < 0 && errno == EINTR);
  return done;
}

int system_open_for_reading(const char* name) {
  int handle = open(name, kOpenFlags);
  if (handle >= 0 || errno != ENOENT)
    return handle;

  // The name is built in upper case.  Where the file system tells the cases
  // apart, take the entry that differs from it in case alone, the first in
  // byte order when there are several.
  char found[64];
  bool have_found = false;
  DIR* folder = opendir(".");
  if (folder == nullptr)
    return -1;
  while (const dirent* entry = readdir(folder)) {
    // The terminator needs a place too, so names of up to 63 bytes pass, and the strcpy below
    // relies on this test.
    if (std::strlen(entry->d_name) >= sizeof found || !same_name_ignoring_case(entry->d_name, name))
      continue;
    // Keeping the smallest name makes the choice independent of readdir's order: of "hyph" and
    // "Hyph" the second wins, as 'H' (0x48) sorts before 'h' (0x68).
    if (!have_found || std::strcmp(entry->d_name, found) < 0) {
      std::strcpy(found, entry->d_name);
      have_found = true;
    }
  }
  closedir(folder);
  return have_found ? open(found, kOpenFlags) : -1;
}

long system_read_file(int handle, unsigned char* into, std::size_t count) {
  ssize_t got;
  do {
    got = read(handle, into, count);
  } while (got < 0 && errno == EINTR);
  return got;
}

long long system_file_size(int handle) {
  struct stat status {};
  // Pipes and terminals have no meaningful size, so they give -1 rather than a misleading 0.
  if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode))
    return -1;
  return static_cast<long long>(status.st_size);
}

void system_close(int handle) {
  close(handle);
}

void system_exit(int status) {
#ifdef HYPHTEST_COVERAGE
  __gcov_dump();
#endif
  std::_Exit(status);
}

long system_write_error(const unsigned char* bytes, std::size_t count) {
  return system_write_file(STDERR_FILENO, bytes, count);
}

int system_open_path(const char* path) {
  return open(path, kOpenFlags);
}

int system_create_file(const char* path) {
  return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
}

int system_create_new_file(const char* path) {
  // O_EXCL makes the test for an existing name and the creation one step, so two processes cannot
  // both create the file.
  constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  return open(path, kNewFileFlags, 0666);
}

bool system_error_is_taken_path() {
  return errno == EEXIST;
}

bool system_link_file(const char* from, const char* to) {
  // Unlike rename, link never replaces an existing target; it fails with EEXIST.
  return link(from, to) == 0;
}

void system_random_bytes(unsigned char* bytes, std::size_t count) {
  // getentropy gives at most 256 bytes a call.  Where it fails the time and
  // the process still set runs apart; a name taken is tried again anyway.
  if (count <= 256 && getentropy(bytes, count) == 0)
    return;
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  // Nanoseconds stay below 2^30, so the shifted seconds do not overlap them.
  unsigned long long mixed = static_cast<unsigned long long>(now.tv_nsec) ^
                             static_cast<unsigned long long>(now.tv_sec) << 30 ^
                             static_cast<unsigned long long>(getpid()) << 40;
  for (std::size_t i = 0; i < count; i++) {
    mixed = mixed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top byte is taken because the low bits of such a generator repeat quickly: the lowest
    // merely alternates.
    bytes[i] = static_cast<unsigned char>(mixed >> 56);
  }
}

long system_write_file(int handle, const unsigned char* bytes, std::size_t count) {
  ssize_t done;
  do {
    done = write(handle, bytes, count);
  } while (done < 0 && errno == EINTR);
  return done;
}

bool system_close_written(int handle) {
  // Some file systems report a failed write only at close, so the result is passed on.
  return close(handle) == 0;
}

PathKind system_path_kind(const char* path) {
  struct stat status {};
  // lstat does not follow a symbolic link, so a link to a regular file counts as other.
  if (lstat(path, &status) != 0)
    return PathKind::none;
  return S_ISREG(status.st_mode) ? PathKind::regular : PathKind::other;
}

bool system_rename_file(const char* from, const char* to) {
  return std::rename(from, to) == 0;
}

bool system_remove_file(const char* path) {
  return unlink(path) == 0;
}

bool system_make_folder(const char* path) {
  if (mkdir(path, 0777) == 0)
    return true;
  if (errno != EEXIST)
    return false;
  struct stat status;
  // stat follows links, so a link to a folder is accepted as one.
  if (stat(path, &status) == 0 && S_ISDIR(status.st_mode))
    return true;
  errno = ENOTDIR;
  return false;
}

const char* system_error_text() {
  return std::strerror(errno);
}

void system_utf8_arguments(int& /*argc*/, char**& /*argv*/) {}

void system_use_console_text() {}

namespace {

// Compares two names, ASCII letters without regard to case.
bool same_name_ignoring_case(const char* a, const char* b) {
  for (;; a++, b++) {
    unsigned char x = static_cast<unsigned char>(*a);
    unsigned char y = static_cast<unsigned char>(*b);
    // Only ASCII letters are folded, 'q' (0x71) to 'Q' (0x51); bytes from 0x80 up must match
    // exactly.
    if (x >= 'a' && x <= 'z')
      x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z')
      y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y)
      return false;
    // Both bytes are equal here, so one test finds the end of both names.
    if (x == 0)
      return true;
  }
}

}  // namespace

}  // namespace hyphtest
