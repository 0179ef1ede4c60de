// The raw calls on Windows, through its C runtime.  File names are compared
// without regard to case there, so the built-in name finds the file as it is.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

constexpr int kReadFlags = _O_RDONLY | _O_BINARY | _O_NOINHERIT;
constexpr int kCreateFlags = _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT;

unsigned call_size(std::size_t count);
std::string to_utf8(const wchar_t* text);
bool to_wide(const char* text, std::wstring& wide);

// The program's arguments as UTF-8, made once at start.
struct Utf8Arguments {
  std::vector<std::string> texts;
  std::vector<char*> pointers;
} utf8_arguments;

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
  // A path that is no UTF-8 is handed over as bytes, in the code page.
  std::wstring wide;
  if (to_wide(path, wide))
    return _wopen(wide.c_str(), kReadFlags);
  return _open(path, kReadFlags);
}

int system_create_file(const char* path) {
  std::wstring wide;
  if (to_wide(path, wide))
    return _wopen(wide.c_str(), kCreateFlags, _S_IREAD | _S_IWRITE);
  return _open(path, kCreateFlags, _S_IREAD | _S_IWRITE);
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

void system_utf8_arguments(int& argc, char**& argv) {
  // The runtime's argv is in the code page, which cannot hold every
  // letter; the command line itself is UTF-16.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr)
    return;
  for (int i = 0; i < count; i++)
    utf8_arguments.texts.push_back(to_utf8(wide[i]));
  LocalFree(wide);
  for (std::string& text : utf8_arguments.texts)
    utf8_arguments.pointers.push_back(text.data());
  utf8_arguments.pointers.push_back(nullptr);
  argc = count;
  argv = utf8_arguments.pointers.data();
}

namespace {

// Caps a byte count at what one runtime call takes.
unsigned call_size(std::size_t count) {
  return static_cast<unsigned>(count < kLargestCall ? count : kLargestCall);
}

// Converts zero-terminated UTF-16 text to UTF-8.
std::string to_utf8(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0)
    return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();
  return bytes;
}

// Converts zero-terminated UTF-8 text to UTF-16; false when it is no UTF-8.
bool to_wide(const char* text, std::wstring& wide) {
  int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (size <= 0)
    return false;
  wide.assign(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), size);
  wide.pop_back();
  return true;
}

}  // namespace
