// The raw calls on Windows, through its C runtime.  File names are compared
// without regard to case there, so the built-in name finds the file as it is.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/end_key.h"
#include "platform/system.h"

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;
// The system's error codes of a write to a pipe whose reader has gone.
constexpr unsigned long kErrorBrokenPipe = 109;
constexpr unsigned long kErrorNoData = 232;
constexpr unsigned long kErrorPipeNotConnected = 233;
// The runtime's calls take an unsigned int count.
constexpr std::size_t kLargestCall = 1U << 30;

unsigned call_size(std::size_t count);

// What standard input has shown of the console's end key.
struct ConsoleInput {
  bool at_line_start = true;  // the next byte read begins a line
  bool ended = false;         // a line began with the end key
} console_input;

// Binary mode for every end of the console: CR LF is written by the tester
// itself and a CR read is the tester's to drop.  Binary mode also hands a
// typed Ctrl-Z through as a byte, so the end key is looked for here.
struct BinaryConsole {
  BinaryConsole() {
    _setmode(kStandardInput, _O_BINARY);
    _setmode(kStandardOutput, _O_BINARY);
    _setmode(kStandardError, _O_BINARY);
  }
} binary_console;

}  // namespace

long system_read_input(unsigned char* into, std::size_t count) {
  if (console_input.ended)
    return 0;
  long got = system_read_file(kStandardInput, into, count);
  if (got <= 0 || !system_input_is_terminal())
    return got;
  // At a console, a line that begins with Ctrl-Z ends the input, as Ctrl-D
  // does at a POSIX terminal; piped and redirected bytes stay bytes.
  auto read = static_cast<std::size_t>(got);
  std::size_t kept = bytes_before_end_key(into, read, console_input.at_line_start);
  if (kept < read) {
    console_input.ended = true;
    return static_cast<long>(kept);
  }
  console_input.at_line_start = into[read - 1] == '\n';
  return got;
}

bool system_input_is_terminal() {
  return _isatty(kStandardInput) != 0;
}

long system_write_output(const unsigned char* bytes, std::size_t count) {
  return system_write_file(kStandardOutput, bytes, count);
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
  // The runtime reports a write to a closed pipe as an invalid argument;
  // the message should say what happened.
  if (done < 0 && (_doserrno == kErrorBrokenPipe || _doserrno == kErrorNoData ||
                   _doserrno == kErrorPipeNotConnected))
    errno = EPIPE;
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
