// Console output and line input, on top of the platform's byte services.
#include "console/console.h"

#include "platform/platform.h"

namespace {

constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kSpace = 0x20;

}  // namespace

void put_char(ConsoleColumn& column, unsigned char c) {
  platform_write(&c, 1);
  // Every byte from the space up counts as printable, 0x7F and the upper
  // half included: the console shows them all as one cell.
  if (c >= kSpace) {
    column++;
    if (column >= kConsoleWidth)
      new_line(column);
  } else if (c == kCarriageReturn) {
    column = 0;
  } else if (c == kBackspace && column > 0) {
    column--;
  }
}

void new_line(ConsoleColumn& column) {
  put_char(column, kCarriageReturn);
  put_char(column, kLineFeed);
}

void put_text(ConsoleColumn& column, const char* text) {
  for (; *text != '\0'; text++)
    put_char(column, static_cast<unsigned char>(*text));
}

bool read_line(ConsoleColumn& column, InputLine& line) {
  TypedLine got;
  if (!platform_read_line(line.text, kInputLineLength, got))
    return false;
  // The echo of the typed line is the system's, so the count starts afresh.
  column = 0;
  line.text[got.length] = 0;
  if (!got.cursor_on_next_line)
    put_char(column, kLineFeed);
  return true;
}
