// The raw calls on Windows, through its C runtime.  File names are compared
// without regard to case there, so the built-in name finds the file as it is.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/system.h"

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;
// The runtime's calls take an unsigned int count.
constexpr std::size_t kLargestCall = 1U << 30;

unsigned call_size(std::size_t count);

// Binary mode for every end of the console: CR LF is written by the tester
// itself and a CR read is the tester's to drop.  Binary mode also hands a
// typed Ctrl-Z through as a byte; the line cutting takes it as the end.
struct BinaryConsole {
  BinaryConsole() {
    _setmode(kStandardInput, _O_BINARY);
    _setmode(kStandardOutput, _O_BINARY);
    _setmode(kStandardError, _O_BINARY);
  }
} binary_console;

}  // namespace

long system_read_input(unsigned char* into, std::size_t count) {
  return system_read_file(kStandardInput, into, count);
}

bool system_input_is_terminal() {
  return _isatty(kStandardInput) != 0;
}

bool system_console_ends_at_ctrl_z() {
  return true;
}

long system_write_output(const unsigned char* bytes, std::size_t count) {
  int done;
  do {
    done = _write(kStandardOutput, bytes, call_size(count));
  } while (done < 0 && errno == EINTR);
  return done;
}

int system_open_for_reading(const char* name) {
  return _open(name, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

long system_read_file(int handle, unsigned char* into, std::size_t count) {
  int got;
  do {
    got = _read(handle, into, call_size(count));
  } while (got < 0 && errno == EINTR);
  return got;
}

void system_close(int handle) {
  _close(handle);
}

void system_exit(int status) {
  std::_Exit(status);
}

long system_write_error(const unsigned char* bytes, std::size_t count) {
  return system_write_file(kStandardError, bytes, count);
}

int system_open_path(const char* path) {
  return _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int system_create_file(const char* path) {
  return _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
}

long system_write_file(int handle, const unsigned char* bytes, std::size_t count) {
  int done;
  do {
    done = _write(handle, bytes, call_size(count));
  } while (done < 0 && errno == EINTR);
  return done;
}

bool system_close_written(int handle) {
  return _close(handle) == 0;
}

const char* system_error_text() {
  return std::strerror(errno);
}

namespace {

// Caps a byte count at what one runtime call takes.
unsigned call_size(std::size_t count) {
  return static_cast<unsigned>(count < kLargestCall ? count : kLargestCall);
}

}  // namespace
