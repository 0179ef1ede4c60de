// The stand-in system: everything happens in memory.
#include "fake_system.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/system.h"

namespace {

constexpr int kPatternFileHandle = 7;

fake_system::World world;
fake_system::Record done;
std::size_t input_at;
std::size_t file_at;

long hand_out(const std::string& from, std::size_t& at, std::size_t chunk, unsigned char* into,
              std::size_t count) {
  std::size_t n = std::min({count, chunk, from.size() - at});
  std::copy_n(from.data() + at, n, into);
  at += n;
  return static_cast<long>(n);
}

}  // namespace

namespace fake_system {

void start(const World& new_world) {
  platform_reset();
  world = new_world;
  done = Record{};
  input_at = 0;
  file_at = 0;
}

const Record& record() {
  return done;
}

}  // namespace fake_system

long system_read_input(unsigned char* into, std::size_t count) {
  done.output_at_read = done.output;
  return hand_out(world.input, input_at, world.input_chunk, into, count);
}

bool system_input_is_terminal() {
  return world.terminal;
}

long system_write_output(const unsigned char* bytes, std::size_t count) {
  done.output.append(reinterpret_cast<const char*>(bytes), count);
  done.write_calls++;
  return static_cast<long>(count);
}

int system_open_for_reading(const char* name) {
  done.opened_name = name;
  return world.file ? kPatternFileHandle : -1;
}

long system_read_file(int handle, unsigned char* into, std::size_t count) {
  if (handle != kPatternFileHandle || world.file_read_fails)
    return -1;
  return hand_out(*world.file, file_at, world.file_chunk, into, count);
}

void system_close(int handle) {
  done.file_closed = handle == kPatternFileHandle;
}

void system_exit(int status) {
  throw fake_system::Terminated{status};
}
