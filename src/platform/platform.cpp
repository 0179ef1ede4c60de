// Console buffering and line cutting, the same on every system.  Output is
// gathered in one buffer and written in blocks; input is read in blocks and
// cut into lines here, so neither costs a system call per character.
#include "platform/platform.h"

#include <cstring>

#include "platform/system.h"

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

bool input_is_terminal();
bool refill_input();
void write_all(const unsigned char* bytes, std::size_t count);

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

  // Echo what a terminal would have shown: the line itself when the input is
  // no terminal, and the CR of Enter wherever the cursor did not move down.
  got.length = kept;
  got.cursor_on_next_line = input_is_terminal() && ended_by_line_feed;
  if (!input_is_terminal())
    platform_write(text, kept);
  if (!got.cursor_on_next_line)
    platform_write(&kCarriageReturn, 1);
  return true;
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

namespace {

// Tells whether standard input is a terminal, asking the system once.
bool input_is_terminal() {
  if (streams.input_kind == InputStream::not_asked) {
    streams.input_kind =
        system_input_is_terminal() ? InputStream::terminal : InputStream::not_terminal;
  }
  return streams.input_kind == InputStream::terminal;
}

// Waits for more input, flushing the console first so that the prompt is
// on screen; returns false at the end of input or on a read error.
bool refill_input() {
  if (streams.input_ended)
    return false;
  platform_flush();
  long got = system_read_input(streams.input_buffer, sizeof streams.input_buffer);
  streams.input_start = 0;
  streams.input_end = got > 0 ? static_cast<std::size_t>(got) : 0;
  // A terminal reports Ctrl-D as one empty read; the tester takes it as the
  // end of its input for good.
  streams.input_ended = got <= 0;
  return got > 0;
}

// Writes bytes to standard output, resuming after partial writes; bytes that
// cannot be written are dropped, as the console reports no errors.
void write_all(const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    long done = system_write_output(bytes, count);
    if (done <= 0)
      return;
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
}

}  // namespace
