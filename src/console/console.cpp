// Console output and line input, on top of the platform's byte services.
#include "console/console.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;

bool copy_printable(const unsigned char* bytes, std::size_t count, unsigned char* out);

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

void put_line(ConsoleColumn& column, const unsigned char* bytes, std::size_t count) {
  unsigned char* out;
  if (column + count < kConsoleWidth &&
      copy_printable(bytes, count, out = platform_reserve(count + 2))) {
    out[count] = kCarriageReturn;
    out[count + 1] = kLineFeed;
    platform_commit(out + count + 2);
    column = 0;
    return;
  }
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

namespace {

// Copies count bytes to out while each of them counts one column, so none
// moves the column otherwise; returns whether all of them did.  Eight at a
// time while they last.
bool copy_printable(const unsigned char* bytes, std::size_t count, unsigned char* out) {
  constexpr std::uint64_t kOnes = 0x0101010101010101U;
  constexpr std::uint64_t kHighBits = 0x8080808080808080U;
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= count; i += sizeof(std::uint64_t)) {
    // Taking 0x20 from each byte borrows exactly at the bytes below it, and
    // a borrow reaches only higher bytes: a flag at all means such a byte.
    std::uint64_t eight;
    std::memcpy(&eight, bytes + i, sizeof eight);
    if (((eight - kOnes * 0x20) & ~eight & kHighBits) != 0)
      return false;
    std::memcpy(out + i, &eight, sizeof eight);
  }
  for (; i < count; i++) {
    if (bytes[i] < 0x20)
      return false;
    out[i] = bytes[i];
  }
  return true;
}

}  // namespace
