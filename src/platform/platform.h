// The system services the tester stands on: console output, line input,
// reading the pattern file and ending the run.  Everything above this layer
// is the same on every system; each system gets one source file below it.
#pragma once

#include <cstddef>

namespace hyphtest {

// Exit status of a run whose console output could not be written or whose
// input could not be read; no other end of a run has it.
constexpr int kExitFailedCall = 2;

// What one call of platform_read_line found.
struct TypedLine {
  std::size_t length;        // bytes kept, at most the room given
  bool cursor_on_next_line;  // the terminal itself moved down after Enter
};

// Console bytes gathered and not yet written.
struct ConsoleOutput {
  unsigned char bytes[1 << 16];
  std::size_t used;
};
extern ConsoleOutput platform_output;

// Gathers bytes for the console; they reach it at the next flush, when the
// buffer fills, or when the run ends.  The first write that fails ends the
// run through platform_fail("write error"), so no caller need check.
void platform_write(const unsigned char* bytes, std::size_t count);

// Writes out everything gathered so far.
void platform_flush();

// Returns room for count more console bytes in the buffer, flushing it
// first when needed; count must not exceed the buffer's size.  The bytes
// written there are gathered by platform_commit.
inline unsigned char* platform_reserve(std::size_t count) {
  if (count > sizeof platform_output.bytes - platform_output.used)
    platform_flush();
  return platform_output.bytes + platform_output.used;
}

// Gathers the bytes written from the reserved room up to end.
inline void platform_commit(const unsigned char* end) {
  platform_output.used = static_cast<std::size_t>(end - platform_output.bytes);
}

// Gathers one byte for the console, as platform_write does; inline, as every
// character of the dialogue passes here.
inline void platform_write_byte(unsigned char c) {
  if (platform_output.used == sizeof platform_output.bytes)
    platform_flush();
  platform_output.bytes[platform_output.used++] = c;
}

// Reads one line into text, keeping at most room bytes and dropping the rest
// of a longer line; echoes what the user's terminal does not; returns false
// at the end of input.  A failed read ends the run through platform_fail.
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

// Names the program in front of its messages on standard error; "hyphtest"
// unless set.
void platform_set_program_name(const char* name);

// Writes one line to standard error: the program's name, what, and detail
// when it is not null, each behind ": ".  A failure to write it is passed
// over, as there is nowhere left to tell of it.
void platform_report(const char* what, const char* detail);

// Ends the run after a system call failed: reports what failed with the
// system's reason ("hyphtest: write error: No space left on device") and
// exits with kExitFailedCall.  Console bytes not yet written are dropped.
[[noreturn]] void platform_fail(const char* what);

}  // namespace hyphtest
