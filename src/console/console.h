// Console output with a column count and a wrap at 80 columns, and line
// input from the keyboard.
#pragma once

#include <cstdint>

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

// Writes one byte and keeps the column count.
void put_char(ConsoleColumn& column, unsigned char c);

// Ends the console line with CR LF.
void new_line(ConsoleColumn& column);

// Writes a zero-terminated text.
void put_text(ConsoleColumn& column, const char* text);

// Reads one typed line into line and moves the cursor to the start of the
// line below it; returns false at the end of input.
bool read_line(ConsoleColumn& column, InputLine& line);
