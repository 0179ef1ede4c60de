// The raw calls of one operating system, used by the platform layer and by
// hyphpat's streams alone.  Each system's source file provides them;
// buffering and line cutting sit above them and are shared.
#pragma once

#include <cstddef>

namespace hyphtest {

// Reads what standard input has, up to count bytes; returns the number read,
// 0 at its end, or -1 on an error.  Interrupted calls are resumed.
long system_read_input(unsigned char* into, std::size_t count);

// Tells whether standard input is a terminal.
bool system_input_is_terminal();

// Writes up to count bytes to standard output; returns the number written,
// or -1 on an error.  Interrupted calls are resumed.
long system_write_output(const unsigned char* bytes, std::size_t count);

// Opens the named file of the current folder for reading, finding it as the
// system finds names; returns a handle, or -1.
int system_open_for_reading(const char* name);

// Reads up to count bytes from an open file; returns the number read, 0 at
// its end, or -1 on an error.  Interrupted calls are resumed.
long system_read_file(int handle, unsigned char* into, std::size_t count);

// The size in bytes of an open regular file, or -1 when it is no regular
// file or its size is not known.
long long system_file_size(int handle);

// Closes an open file.
void system_close(int handle);

// Ends the process at once with the given exit status.  A build that counts
// coverage writes its counts first.
[[noreturn]] void system_exit(int status);

// Writes up to count bytes to standard error; returns the number written,
// or -1 on an error.  Interrupted calls are resumed.
long system_write_error(const unsigned char* bytes, std::size_t count);

// Opens the file at path, exactly as named, for reading; returns a handle,
// or -1.
int system_open_path(const char* path);

// Creates the file at path, or empties it, for writing; returns a handle,
// or -1.
int system_create_file(const char* path);

// Creates a new file at path for writing, only where nothing stands, not
// even a link, which is never followed; returns a handle, or -1.  Of two
// runs creating one path, one fails.
int system_create_new_file(const char* path);

// Tells whether the last call failed because something stood at its path.
bool system_error_is_taken_path();

// Gives another name, to, to the file at from, where the system can; false
// when it cannot or something stands at to.
bool system_link_file(const char* from, const char* to);

// Fills bytes with numbers no other run can foresee, as far as the system
// gives them.
void system_random_bytes(unsigned char* bytes, std::size_t count);

// Writes up to count bytes to a file opened for writing; returns the number
// written, or -1 on an error.  Interrupted calls are resumed.
long system_write_file(int handle, const unsigned char* bytes, std::size_t count);

// Closes a file written to; false when what was written may not have
// reached it.
bool system_close_written(int handle);

// What stands at a path, a link there not followed.
enum class PathKind : unsigned char {
  none,     // nothing, or nothing that can be seen
  regular,  // a regular file
  other,    // a folder, a device, a pipe, a link
};
PathKind system_path_kind(const char* path);

// Puts the file at from in place of whatever is at to, at once where the
// system can: no moment sees to missing or half there.  False when it
// cannot.
bool system_rename_file(const char* from, const char* to);

// Removes the file at path; false when it cannot.
bool system_remove_file(const char* path);

// Makes the folder at path, its parent being there already; true too when
// a folder stands there.  False when it cannot, or something else stands
// there.
bool system_make_folder(const char* path);

// The system's words for why the last call failed.
const char* system_error_text();

// Puts the program's arguments as UTF-8 text in place of argc and argv
// where the system hands them over in a code page of its own; file paths
// given to the calls above are UTF-8 there too.  Elsewhere the arguments
// are bytes, as typed, and stay as they are.
void system_utf8_arguments(int& argc, char**& argv);

// Makes every console among standard input, output and error carry text
// from now on, whatever its code page: what is typed is handed out as UTF-8,
// and UTF-8 written is shown as the characters it encodes.  Pipes and files
// stay bytes.  Where a terminal carries bytes in its own encoding, as on
// POSIX systems, nothing changes.
void system_use_console_text();

}  // namespace hyphtest
