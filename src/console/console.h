// Console output with a column count and a wrap at 80 columns, and line
// input from the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace hyphtest {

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

// Writes count bytes, each as put_char does, then a line end, one by one.
void put_line_wrapping(ConsoleColumn& column, const unsigned char* bytes, std::size_t count);

// Copies count bytes to out while each of them counts one column, so none
// moves the column otherwise; returns whether all of them did.  Eight at a
// time, the last eight overlapping the ones before, when there are eight.
inline bool copy_printable(const unsigned char* bytes, std::size_t count, unsigned char* out) {
  constexpr std::uint64_t kOnes = 0x0101010101010101U;
  constexpr std::uint64_t kHighBits = 0x8080808080808080U;
  if (count < sizeof(std::uint64_t)) {
    for (std::size_t i = 0; i < count; i++) {
      if (bytes[i] < 0x20)
        return false;
      out[i] = bytes[i];
    }
    return true;
  }
  for (std::size_t i = 0;; i += sizeof(std::uint64_t)) {
    if (i + sizeof(std::uint64_t) > count)
      i = count - sizeof(std::uint64_t);
    // Taking 0x20 from each byte borrows exactly at the bytes below it, and
    // a borrow reaches only higher bytes: a flag at all means such a byte.
    std::uint64_t eight;
    std::memcpy(&eight, bytes + i, sizeof eight);
    if (((eight - kOnes * 0x20) & ~eight & kHighBits) != 0)
      return false;
    std::memcpy(out + i, &eight, sizeof eight);
    if (i + sizeof(std::uint64_t) == count)
      return true;
  }
}

// Writes count bytes, each as put_char does, then a line end.  Printable
// bytes that leave the line short of full go straight into the output
// buffer with the line end.
inline void put_line(ConsoleColumn& column, const unsigned char* bytes, std::size_t count) {
  if (column + count < kConsoleWidth) {
    unsigned char* out = platform_reserve(count + 2);
    if (copy_printable(bytes, count, out)) {
      out[count] = 0x0D;
      out[count + 1] = 0x0A;
      platform_commit(out + count + 2);
      column = 0;
      return;
    }
  }
  put_line_wrapping(column, bytes, count);
}

// Writes a zero-terminated text; inline, so that a constant text's length
// is known where it is written.
inline void put_text(ConsoleColumn& column, const char* text) {
  put_bytes(column, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

// Reads one typed line into line and moves the cursor to the start of the
// line below it; returns false at the end of input.
bool read_line(ConsoleColumn& column, InputLine& line);

}  // namespace hyphtest
