// The system services the tester stands on: console output, line input,
// reading the pattern file and ending the run.  Everything above this layer
// is the same on every system; each system gets one source file below it.
#pragma once

#include <cstddef>

// What one call of platform_read_line found.
struct TypedLine {
  std::size_t length;        // bytes kept, at most the room given
  bool cursor_on_next_line;  // the terminal itself moved down after Enter
};

// Gathers bytes for the console; they reach it at the next flush, when the
// buffer fills, or when the run ends.
void platform_write(const unsigned char* bytes, std::size_t count);

// Writes out everything gathered so far.
void platform_flush();

// Reads one line into text, keeping at most room bytes and dropping the rest
// of a longer line; echoes what the user's terminal does not; returns false
// at the end of input.
bool platform_read_line(unsigned char* text, std::size_t room, TypedLine& got);

// Opens the named file of the current folder for reading; returns a handle,
// or -1 when it cannot be opened.
int platform_open_for_reading(const char* name);

// Reads up to count bytes from the start of an open file, as many as there
// are; returns the number read, or -1 when reading fails.
long platform_read_file(int handle, unsigned char* into, std::size_t count);

// Closes an open file; a failure is of no consequence to the caller.
void platform_close(int handle);

// Forgets all buffered input and output and what is known of the input,
// as at the start of a run.
void platform_reset();

// Flushes the console and ends the run with the given exit status.
[[noreturn]] void platform_terminate(int status);
