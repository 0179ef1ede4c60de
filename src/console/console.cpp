// Console output and line input, on top of the platform's byte services.
#include "console/console.h"

#include <cstring>

#include "platform/platform.h"

namespace hyphtest {

namespace {

constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;

}  // namespace

void new_line(ConsoleColumn& column) {
  put_char(column, kCarriageReturn);
  put_char(column, kLineFeed);
}

void put_bytes_wrapping(ConsoleColumn& column, const unsigned char* bytes, std::size_t count) {
  // A block at a time straight into the output buffer, with the count in a
  // local: the byte stores could otherwise change it, as far as the
  // compiler knows.  A byte may bring a line end behind it.
  constexpr std::size_t kBlock = 1024;
  while (count > 0) {
    std::size_t block = count < kBlock ? count : kBlock;
    unsigned char* out = platform_reserve(3 * block);
    ConsoleColumn at = column;
    for (std::size_t i = 0; i < block; i++) {
      *out++ = bytes[i];
      if (advance_column(at, bytes[i])) {
        *out++ = kCarriageReturn;
        advance_column(at, kCarriageReturn);
        *out++ = kLineFeed;
        advance_column(at, kLineFeed);
      }
    }
    platform_commit(out);
    column = at;
    bytes += block;
    count -= block;
  }
}

void put_line_wrapping(ConsoleColumn& column, const unsigned char* bytes, std::size_t count) {
  put_bytes(column, bytes, count);
  new_line(column);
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

namespace {}  // namespace

}  // namespace hyphtest
