// Console output with a column count and a wrap at 80 columns, and line
// input from the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

// Printable characters written on the current console line.
using ConsoleColumn = std::uint16_t;

// Line width of the console: the 80th printable character ends a line.
constexpr ConsoleColumn kConsoleWidth = 80;

// Longest typed line kept, in characters.
constexpr unsigned kInputLineLength = 127;

// The typed line: its text, then a zero byte.  The text is the word.
struct InputLine {
  unsigned char text[kInputLineLength + 1];
};

// Ends the console line with CR LF.
void new_line(ConsoleColumn& column);

// Moves the column count over byte c; true when the line is then full and
// must be ended.
inline bool advance_column(ConsoleColumn& column, unsigned char c) {
  // Every byte from the space up counts as printable, 0x7F and the upper
  // half included: the console shows each of them in one cell.
  if (c >= 0x20)
    return ++column >= kConsoleWidth;
  if (c == 0x0D) {
    column = 0;
  } else if (c == 0x08 && column > 0) {
    column--;
  }
  return false;
}

// Writes one byte and keeps the column count.
inline void put_char(ConsoleColumn& column, unsigned char c) {
  platform_write_byte(c);
  if (advance_column(column, c))
    new_line(column);
}

// Writes count bytes, each as put_char does, line breaks included.
void put_bytes_wrapping(ConsoleColumn& column, const unsigned char* bytes, std::size_t count);

// Writes count bytes, each as put_char does.  Printable bytes that leave
// the line short of full go straight into the output buffer.
inline void put_bytes(ConsoleColumn& column, const unsigned char* bytes, std::size_t count) {
  if (column + count < kConsoleWidth) {
    unsigned char* out = platform_reserve(count);
    std::size_t i = 0;
    for (; i < count && bytes[i] >= 0x20; i++)
      out[i] = bytes[i];
    if (i == count) {
      platform_commit(out + count);
      column = static_cast<ConsoleColumn>(column + count);
      return;
    }
  }
  put_bytes_wrapping(column, bytes, count);
}

// Writes count bytes, each as put_char does, then a line end.
void put_line(ConsoleColumn& column, const unsigned char* bytes, std::size_t count);

// Writes a zero-terminated text; inline, so that a constant text's length
// is known where it is written.
inline void put_text(ConsoleColumn& column, const char* text) {
  put_bytes(column, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

// Reads one typed line into line and moves the cursor to the start of the
// line below it; returns false at the end of input.
bool read_line(ConsoleColumn& column, InputLine& line);
