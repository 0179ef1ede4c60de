// The raw calls on Windows, through its C runtime.  File names are compared
// without regard to case there, so the built-in name finds the file as it is.
// rand_s is declared only where this comes before the runtime's headers.
#define _CRT_RAND_S
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/console_text.h"
#include "platform/end_key.h"
#include "platform/system.h"

namespace hyphtest {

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

// UTF-16 units a console read or write takes at most.
constexpr std::size_t kConsoleUnits = 4096;

struct ConsoleTextOutput;

unsigned call_size(std::size_t count);
long read_console_text(unsigned char* into, std::size_t count);
long write_console_text(ConsoleTextOutput& out, const unsigned char* bytes, std::size_t count);
bool write_console_units(HANDLE console, const char16_t* units, std::size_t count);
void finish_console_text();
bool is_console(HANDLE handle);
void keep_system_error();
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

// Standard input as text, when it is a console and the program asks: the
// typed characters as UTF-8, not yet handed out.
struct ConsoleTextInput {
  bool active;
  HANDLE console;
  Utf16Encoder encoder;
  unsigned char bytes[utf8_room(kConsoleUnits)];
  std::size_t start;
  std::size_t end;
} console_text_input;

// Standard output or error as text, when it is a console and the program
// asks.
struct ConsoleTextOutput {
  bool active;
  HANDLE console;
  Utf8Decoder decoder;
} console_text_output, console_text_error;

}  // namespace

long system_read_input(unsigned char* into, std::size_t count) {
  if (console_text_input.active)
    return read_console_text(into, count);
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
  if (console_text_output.active)
    return write_console_text(console_text_output, bytes, count);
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

long long system_file_size(int handle) {
  struct _stat64 status {};
  if (_fstat64(handle, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
    return -1;
  return static_cast<long long>(status.st_size);
}

void system_close(int handle) {
  _close(handle);
}

void system_exit(int status) {
  finish_console_text();
  std::_Exit(status);
}

long system_write_error(const unsigned char* bytes, std::size_t count) {
  if (console_text_error.active)
    return write_console_text(console_text_error, bytes, count);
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

int system_create_new_file(const char* path) {
  // CREATE_NEW fails wherever anything stands, a link included, which is
  // not followed.  The handle is made one of the runtime's.
  constexpr DWORD kNewFileAttributes = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  std::wstring wide;
  HANDLE handle = to_wide(path, wide)
                      ? CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_NEW, kNewFileAttributes, nullptr)
                      : CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    kNewFileAttributes, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    keep_system_error();
    return -1;
  }
  int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return descriptor;
}

bool system_error_is_taken_path() {
  return errno == EEXIST;
}

bool system_link_file(const char* from, const char* to) {
  std::wstring wide_from;
  std::wstring wide_to;
  bool linked = to_wide(from, wide_from) && to_wide(to, wide_to)
                    ? CreateHardLinkW(wide_to.c_str(), wide_from.c_str(), nullptr) != 0
                    : CreateHardLinkA(to, from, nullptr) != 0;
  if (!linked)
    keep_system_error();
  return linked;
}

void system_random_bytes(unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; i++) {
    unsigned int number = 0;
    if (rand_s(&number) != 0)
      number =
          static_cast<unsigned int>(GetTickCount()) * 2654435761U + static_cast<unsigned int>(i);
    bytes[i] = static_cast<unsigned char>(number >> 8);
  }
}

long system_write_file(int handle, const unsigned char* bytes, std::size_t count) {
  // WriteFile itself, not the runtime's _write: under load Wine's _write
  // fails a write to a closed pipe with EINVAL and no system error, so the
  // message could not say what happened.  The handles are binary, so the
  // runtime would change no byte.
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
  DWORD written = 0;
  if (file == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  if (WriteFile(file, bytes, static_cast<DWORD>(call_size(count)), &written, nullptr) == 0) {
    keep_system_error();
    return -1;
  }
  if (written == 0) {
    // Nothing taken and no error: only a pipe does that, when its reader
    // has gone.
    errno = EPIPE;
    return -1;
  }
  return static_cast<long>(written);
}

bool system_close_written(int handle) {
  return _close(handle) == 0;
}

PathKind system_path_kind(const char* path) {
  // A device such as NUL or CON has no attributes of its own that tell it
  // from a file: open what is there and ask what it is.
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  constexpr DWORD kAsItStands = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
  std::wstring wide;
  HANDLE handle =
      to_wide(path, wide)
          ? CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, kAsItStands, nullptr)
          : CreateFileA(path, 0, kShareAll, nullptr, OPEN_EXISTING, kAsItStands, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                   error == ERROR_INVALID_NAME;
    // Something that is there but cannot be looked at is not renamed over.
    return missing ? PathKind::none : PathKind::other;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  bool regular = GetFileType(handle) == FILE_TYPE_DISK &&
                 GetFileInformationByHandle(handle, &information) != 0 &&
                 (information.dwFileAttributes &
                  (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
  CloseHandle(handle);
  return regular ? PathKind::regular : PathKind::other;
}

bool system_rename_file(const char* from, const char* to) {
  constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  std::wstring wide_from;
  std::wstring wide_to;
  bool moved = to_wide(from, wide_from) && to_wide(to, wide_to)
                   ? MoveFileExW(wide_from.c_str(), wide_to.c_str(), kFlags) != 0
                   : MoveFileExA(from, to, kFlags) != 0;
  if (!moved)
    keep_system_error();
  return moved;
}

bool system_remove_file(const char* path) {
  std::wstring wide;
  bool removed = to_wide(path, wide) ? DeleteFileW(wide.c_str()) != 0 : DeleteFileA(path) != 0;
  if (!removed)
    keep_system_error();
  return removed;
}

bool system_make_folder(const char* path) {
  std::wstring wide;
  bool wide_path = to_wide(path, wide);
  if (wide_path ? CreateDirectoryW(wide.c_str(), nullptr) != 0
                : CreateDirectoryA(path, nullptr) != 0)
    return true;
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    keep_system_error();
    return false;
  }
  DWORD attributes = wide_path ? GetFileAttributesW(wide.c_str()) : GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return true;
  errno = ENOTDIR;
  return false;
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

void system_use_console_text() {
  // A console's handle has a console mode; a pipe's or a file's has none.
  // A console found here is no longer read or written through the runtime.
  console_text_input.console = GetStdHandle(STD_INPUT_HANDLE);
  console_text_input.active = is_console(console_text_input.console);
  for (ConsoleTextOutput* out : {&console_text_output, &console_text_error}) {
    out->console = GetStdHandle(out == &console_text_output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    out->active = is_console(out->console);
  }
  // A character cut off by the end of the output is shown as U+FFFD.
  std::atexit(finish_console_text);
}

namespace {

// Caps a byte count at what one runtime call takes.
unsigned call_size(std::size_t count) {
  return static_cast<unsigned>(count < kLargestCall ? count : kLargestCall);
}

// Hands out up to count bytes of what is typed at the console, as UTF-8,
// reading a piece of it when none is left; returns the number handed out,
// 0 at the end of input, or -1 on an error.  A line that begins with
// Ctrl-Z ends the input, as in system_read_input.
long read_console_text(unsigned char* into, std::size_t count) {
  ConsoleTextInput& in = console_text_input;
  while (in.start == in.end) {
    if (console_input.ended)
      return 0;
    char16_t units[kConsoleUnits];
    DWORD got = 0;
    if (ReadConsoleW(in.console, units, kConsoleUnits, &got, nullptr) == 0) {
      errno = EIO;
      return -1;
    }
    // A high surrogate at the end of a piece waits in the encoder for the
    // low half, which the next piece brings.
    std::size_t made = got == 0 ? finish_utf16(in.encoder, in.bytes)
                                : utf16_to_utf8(in.encoder, units, got, in.bytes);
    std::size_t kept = bytes_before_end_key(in.bytes, made, console_input.at_line_start);
    if (got == 0 || kept < made)
      console_input.ended = true;
    else if (made > 0)
      console_input.at_line_start = in.bytes[made - 1] == '\n';
    in.start = 0;
    in.end = kept;
  }
  std::size_t take = count < in.end - in.start ? count : in.end - in.start;
  std::memcpy(into, in.bytes + in.start, take);
  in.start += take;
  return static_cast<long>(take);
}

// Shows count bytes of UTF-8 at the console as the characters they encode;
// returns count, or -1 when the console refuses them.  A character cut off
// at the end waits in the decoder for the rest of its bytes.
long write_console_text(ConsoleTextOutput& out, const unsigned char* bytes, std::size_t count) {
  constexpr std::size_t kPiece = kConsoleUnits - 1;
  char16_t units[utf16_room(kPiece)];
  for (std::size_t done = 0; done < count;) {
    std::size_t take = count - done < kPiece ? count - done : kPiece;
    std::size_t made = utf8_to_utf16(out.decoder, bytes + done, take, units);
    if (!write_console_units(out.console, units, made))
      return -1;
    done += take;
  }
  return static_cast<long>(count);
}

// Writes count UTF-16 units to a console, resuming after partial writes;
// false, with errno set, when it fails.
bool write_console_units(HANDLE console, const char16_t* units, std::size_t count) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "a console's units are UTF-16");
  while (count > 0) {
    DWORD written = 0;
    if (WriteConsoleW(console, reinterpret_cast<const wchar_t*>(units), static_cast<DWORD>(count),
                      &written, nullptr) == 0 ||
        written == 0) {
      errno = EIO;
      return false;
    }
    units += written;
    count -= written;
  }
  return true;
}

// Shows a character left unfinished at the end of the output as U+FFFD.
void finish_console_text() {
  for (ConsoleTextOutput* out : {&console_text_output, &console_text_error}) {
    char16_t unit = 0;
    if (out->active && finish_utf8(out->decoder, &unit) > 0)
      write_console_units(out->console, &unit, 1);
  }
}

// Tells whether a standard handle is a console.
bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

// Puts the nearest C library error for the system's last error in errno,
// so that system_error_text says it.
void keep_system_error() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      errno = EACCES;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_NOT_SAME_DEVICE:
      errno = EXDEV;
      break;
    case kErrorBrokenPipe:
    case kErrorNoData:
    case kErrorPipeNotConnected:
      errno = EPIPE;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    default:
      errno = EIO;
      break;
  }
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

}  // namespace hyphtest
