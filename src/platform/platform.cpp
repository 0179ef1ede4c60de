// Console buffering and line cutting, the same on every system.  Output is
// gathered in one buffer and written in blocks; input is read in blocks and
// cut into lines here, so neither costs a system call per character.
#include "platform/platform.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/system.h"

namespace hyphtest {

namespace {

constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;

// Standard input's buffer and what is known of it.
struct InputStream {
  unsigned char input_buffer[1 << 16];  // input not yet handed out as lines
  std::size_t input_start;
  std::size_t input_end;
  bool input_ended;
  enum { not_asked, terminal, not_terminal } input_kind;
} streams;

}  // namespace

ConsoleOutput platform_output;

namespace {

// The name in front of every message on standard error.
const char* program_name = "hyphtest";

bool input_is_terminal();
std::optional<std::size_t> read_buffered_line(unsigned char* text, std::size_t room);
bool echo_line(const unsigned char* text, std::size_t kept, bool ended_by_line_feed,
               TypedLine& got);
bool refill_input();
void write_all(const unsigned char* bytes, std::size_t count);
std::size_t append(char* line, std::size_t at, std::size_t room, const char* text);

}  // namespace

void platform_write(const unsigned char* bytes, std::size_t count) {
  if (count > sizeof platform_output.bytes - platform_output.used) {
    platform_flush();
    if (count >= sizeof platform_output.bytes) {
      write_all(bytes, count);
      return;
    }
  }
  std::memcpy(platform_output.bytes + platform_output.used, bytes, count);
  platform_output.used += count;
}

void platform_flush() {
  write_all(platform_output.bytes, platform_output.used);
  platform_output.used = 0;
}

bool platform_read_line(unsigned char* text, std::size_t room, TypedLine& got) {
  // Most often the whole line is in the buffer already, and fits.
  if (std::optional<std::size_t> length = read_buffered_line(text, room)) {
    got.length = *length;
    got.cursor_on_next_line = input_is_terminal();
    return true;
  }

  std::size_t kept = 0;
  std::size_t line_length = 0;
  unsigned char last_byte = 0;
  bool ended_by_line_feed = false;

  while (streams.input_start < streams.input_end || refill_input()) {
    const unsigned char* from = streams.input_buffer + streams.input_start;
    std::size_t available = streams.input_end - streams.input_start;
    const auto* line_feed =
        static_cast<const unsigned char*>(std::memchr(from, kLineFeed, available));
    std::size_t take = line_feed ? static_cast<std::size_t>(line_feed - from) : available;
    std::size_t copy = take < room - kept ? take : room - kept;
    std::memcpy(text + kept, from, copy);
    kept += copy;
    if (take > 0) {
      last_byte = from[take - 1];
      line_length += take;
    }
    streams.input_start += take;
    if (line_feed) {
      streams.input_start++;
      ended_by_line_feed = true;
      break;
    }
  }
  if (!ended_by_line_feed && line_length == 0)
    return false;

  // A CR in front of the LF belongs to the line end, not to the word.
  if (ended_by_line_feed && last_byte == kCarriageReturn && line_length <= room)
    kept--;

  return echo_line(text, kept, ended_by_line_feed, got);
}

int platform_open_for_reading(const char* name) {
  return system_open_for_reading(name);
}

long platform_read_file(int handle, unsigned char* into, std::size_t count) {
  // A read may return less than there is; go on to the count or the end.
  std::size_t done = 0;
  while (done < count) {
    long got = system_read_file(handle, into + done, count - done);
    if (got < 0)
      return -1;
    if (got == 0)
      break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long>(done);
}

void platform_close(int handle) {
  system_close(handle);
}

void platform_reset() {
  streams = InputStream{};
  platform_output.used = 0;
}

void platform_terminate(int status) {
  platform_flush();
  system_exit(status);
}

void platform_set_program_name(const char* name) {
  program_name = name;
}

void platform_report(const char* what, const char* detail) {
  // One line, put together first and written in one go; a line too long
  // for it is cut, keeping its line end.
  char line[512];
  std::size_t at = append(line, 0, sizeof line - 1, program_name);
  at = append(line, at, sizeof line - 1, ": ");
  at = append(line, at, sizeof line - 1, what);
  if (detail != nullptr) {
    at = append(line, at, sizeof line - 1, ": ");
    at = append(line, at, sizeof line - 1, detail);
  }
  line[at++] = '\n';
  const auto* bytes = reinterpret_cast<const unsigned char*>(line);
  while (at > 0) {
    long done = system_write_error(bytes, at);
    if (done <= 0)
      return;
    bytes += done;
    at -= static_cast<std::size_t>(done);
  }
}

void platform_fail(const char* what) {
  platform_report(what, system_error_text());
  system_exit(kExitFailedCall);
}

namespace {

// Tells whether standard input is a terminal, asking the system once.
bool input_is_terminal() {
  if (streams.input_kind == InputStream::not_asked) {
    streams.input_kind =
        system_input_is_terminal() ? InputStream::terminal : InputStream::not_terminal;
  }
  return streams.input_kind == InputStream::terminal;
}

// Takes the next line from the input buffer into text when its LF is there
// within room bytes, and echoes it as echo_line does; returns its length,
// or nothing, having taken nothing, when the line is not there whole.
// Eight bytes at a time while they lie in the line's room.
std::optional<std::size_t> read_buffered_line(unsigned char* text, std::size_t room) {
  constexpr std::uint64_t kOnes = 0x0101010101010101U;
  constexpr std::uint64_t kHighBits = kOnes * 0x80;
  const unsigned char* from = streams.input_buffer + streams.input_start;
  std::size_t buffered = streams.input_end - streams.input_start;
  std::size_t look = buffered < room ? buffered : room;
  if (look >= sizeof platform_output.bytes)
    return std::nullopt;
  bool terminal = input_is_terminal();
  // Room for the echo and its CR; it counts only when it is committed.
  unsigned char* out = platform_reserve(look + 1);
  std::size_t take = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; take + sizeof(std::uint64_t) <= look; take += sizeof(std::uint64_t)) {
      std::uint64_t eight;
      std::memcpy(&eight, from + take, sizeof eight);
      std::memcpy(text + take, &eight, sizeof eight);
      std::memcpy(out + take, &eight, sizeof eight);
      // A zero byte where the LF was: taking one from each byte borrows
      // there first, and the lowest flag is exact.
      std::uint64_t line_feeds = eight ^ (kOnes * kLineFeed);
      std::uint64_t found = (line_feeds - kOnes) & ~line_feeds & kHighBits;
      if (found != 0) {
        take += static_cast<std::size_t>(std::countr_zero(found)) / 8;
        break;
      }
    }
  }
  for (; take < look && from[take] != kLineFeed; take++) {
    text[take] = from[take];
    out[take] = from[take];
  }
  if (take == look)
    return std::nullopt;
  streams.input_start += take + 1;
  // A CR in front of the LF belongs to the line end, not to the word.
  std::size_t kept = take > 0 && from[take - 1] == kCarriageReturn ? take - 1 : take;
  if (!terminal) {
    out[kept] = kCarriageReturn;
    platform_commit(out + kept + 1);
  }
  return kept;
}

// Echoes what a terminal would have shown of the line read: the line itself
// when the input is no terminal, and the CR of Enter wherever the cursor did
// not move down; reports the line in got and returns true.
bool echo_line(const unsigned char* text, std::size_t kept, bool ended_by_line_feed,
               TypedLine& got) {
  bool terminal = input_is_terminal();
  got.length = kept;
  got.cursor_on_next_line = terminal && ended_by_line_feed;
  if (!terminal)
    platform_write(text, kept);
  if (!got.cursor_on_next_line)
    platform_write_byte(kCarriageReturn);
  return true;
}

// Waits for more input, flushing the console first so that the prompt is
// on screen; returns false at the end of input.  A read that fails ends the
// run: taking it for the end of input would report a failure as success.
bool refill_input() {
  if (streams.input_ended)
    return false;
  platform_flush();
  long got = system_read_input(streams.input_buffer, sizeof streams.input_buffer);
  if (got < 0)
    platform_fail("read error");
  streams.input_start = 0;
  streams.input_end = got > 0 ? static_cast<std::size_t>(got) : 0;
  // A terminal reports Ctrl-D as one empty read; the tester takes it as the
  // end of its input for good.
  streams.input_ended = got == 0;
  return got > 0;
}

// Writes bytes to standard output, resuming after partial writes.  The first
// write that fails ends the run: what follows could not be shown either, and
// the run must not end as a success.  A closed pipe is the system's to end.
void write_all(const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    long done = system_write_output(bytes, count);
    if (done <= 0)
      platform_fail("write error");
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
}

// Copies text into line from at on, as far as room goes; returns the end.
std::size_t append(char* line, std::size_t at, std::size_t room, const char* text) {
  while (*text != 0 && at < room)
    line[at++] = *text++;
  return at;
}

}  // namespace

}  // namespace hyphtest
