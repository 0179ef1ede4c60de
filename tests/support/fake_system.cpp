// The stand-in system: everything happens in memory.
#include "fake_system.h"

#include <algorithm>
#include <vector>

#include "control/program.h"
#include "platform/platform.h"
#include "platform/system.h"

using namespace hyphtest;

namespace {

constexpr int kPatternFileHandle = 7;
constexpr int kPathFileHandle = 9;
// The created files' handles, in the order they were created from here.
constexpr int kFirstCreatedHandle = 100;

fake_system::World world;
fake_system::Record done;
std::size_t input_at;
std::size_t file_at;
std::size_t path_file_at;
const char* last_error = "";
const char* const kTakenPath = "File exists";
unsigned char random_draws;              // the random bytes given so far, counted
int failed_renames;                      // the renames failed so far
std::string path_file;                   // what the file opened by its path holds
std::vector<std::string> created_paths;  // by handle, from kFirstCreatedHandle

long hand_out(const std::string& from, std::size_t& at, std::size_t chunk, unsigned char* into,
              std::size_t count) {
  std::size_t n = std::min({count, chunk, from.size() - at});
  std::copy_n(from.data() + at, n, into);
  at += n;
  return static_cast<long>(n);
}

// Fails a call, as the system does: -1, and the reason kept for the text.
long fail(const char* reason) {
  last_error = reason;
  return -1;
}

}  // namespace

namespace fake_system {

void start(const World& new_world) {
  platform_reset();
  platform_set_program_name("hyphtest");
  world = new_world;
  done = Record{};
  input_at = 0;
  file_at = 0;
  path_file_at = 0;
  last_error = "";
  created_paths.clear();
  random_draws = 0;
  failed_renames = 0;
  path_file.clear();
  done.folder = world.folder;
}

const Record& record() {
  return done;
}

int run_tester(const World& world) {
  start(world);
  try {
    start_program();
  } catch (const Terminated& end) {
    return end.status;
  }
  return -1;
}

}  // namespace fake_system

// The system's calls, in the namespace where the platform layer declares
// them.
namespace hyphtest {

long system_read_input(unsigned char* into, std::size_t count) {
  done.output_at_read = done.output;
  if (world.input_fails_after && input_at >= *world.input_fails_after)
    return fail("Input/output error");
  std::size_t chunk = world.input_chunk;
  if (world.input_fails_after)
    chunk = std::min(chunk, *world.input_fails_after - input_at);
  return hand_out(world.input, input_at, chunk, into, count);
}

bool system_input_is_terminal() {
  return world.terminal;
}

long system_write_output(const unsigned char* bytes, std::size_t count) {
  std::size_t n = std::min(count, world.output_chunk);
  if (world.output_room) {
    if (done.output.size() >= *world.output_room)
      return fail("No space left on device");
    n = std::min(n, *world.output_room - done.output.size());
  }
  done.output.append(reinterpret_cast<const char*>(bytes), n);
  done.write_calls++;
  return static_cast<long>(n);
}

long system_write_error(const unsigned char* bytes, std::size_t count) {
  if (world.error_output_fails)
    return fail("Bad file descriptor");
  std::size_t n = std::min(count, world.error_chunk);
  done.errors.append(reinterpret_cast<const char*>(bytes), n);
  return static_cast<long>(n);
}

const char* system_error_text() {
  return last_error;
}

int system_open_for_reading(const char* name) {
  done.opened_name = name;
  return world.file ? kPatternFileHandle : -1;
}

long system_read_file(int handle, unsigned char* into, std::size_t count) {
  if (handle == kPathFileHandle)
    return hand_out(path_file, path_file_at, world.file_chunk, into, count);
  if (handle != kPatternFileHandle || world.file_read_fails)
    return fail("Input/output error");
  return hand_out(*world.file, file_at, world.file_chunk, into, count);
}

// The fake's files are read as a pipe is, their size not known first, so
// that reads cut anywhere are met.
long long system_file_size(int /*handle*/) {
  return -1;
}

void system_close(int handle) {
  done.file_closed = handle == kPatternFileHandle;
}

void system_exit(int status) {
  throw fake_system::Terminated{status};
}

// hyphpat's files by path: every path opens the one file of the world, when
// it has one, and one is created only where the world allows it.
int system_open_path(const char* path) {
  auto in_folder = done.folder.find(path);
  if (in_folder != done.folder.end()) {
    path_file = in_folder->second;
  } else if (world.file_at_path) {
    path_file = *world.file_at_path;
  } else {
    return static_cast<int>(fail("No such file or directory"));
  }
  path_file_at = 0;
  return kPathFileHandle;
}

// Creates an output file where the world allows it, a device left as it is;
// a link at path is followed to the file it names.
int system_create_file(const char* path) {
  if (!world.file_creatable)
    return static_cast<int>(fail("Permission denied"));
  auto link = world.links.find(path);
  std::string target = link != world.links.end() ? link->second : path;
  done.created_name = target;
  done.created_names.push_back(target);
  done.created_file.clear();
  if (world.devices.count(target) == 0)
    done.folder[target].clear();
  created_paths.push_back(target);
  return kFirstCreatedHandle + static_cast<int>(created_paths.size()) - 1;
}

// Creates a new output file, only where nothing stands, not even a link.
int system_create_new_file(const char* path) {
  if (world.file_creatable && (done.folder.count(path) != 0 || world.devices.count(path) != 0 ||
                               world.links.count(path) != 0))
    return static_cast<int>(fail(kTakenPath));
  return system_create_file(path);
}

bool system_error_is_taken_path() {
  return last_error == kTakenPath;
}

// Gives a file of the folder a second name, as a copy of it.
bool system_link_file(const char* from, const char* to) {
  if (world.links_fail)
    return fail("Operation not permitted") == 0;
  if (done.folder.count(to) != 0 || world.links.count(to) != 0)
    return fail(kTakenPath) == 0;
  auto found = done.folder.find(from);
  if (found == done.folder.end())
    return fail("No such file or directory") == 0;
  done.folder[to] = found->second;
  return true;
}

// Random bytes that follow from one draw to the next, so that a test
// knows them.
void system_random_bytes(unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; i++)
    bytes[i] = random_draws;
  random_draws++;
}

// Writes to a created file or device until the room is used up.
long system_write_file(int handle, const unsigned char* bytes, std::size_t count) {
  std::size_t index = static_cast<std::size_t>(handle - kFirstCreatedHandle);
  if (handle < kFirstCreatedHandle || index >= created_paths.size())
    return fail("Bad file descriptor");
  const std::string& path = created_paths[index];
  bool device = world.devices.count(path) != 0;
  std::string& file = device ? done.device_output[path] : done.folder[path];
  std::size_t n = count;
  if (world.file_room) {
    if (file.size() >= *world.file_room)
      return fail("No space left on device");
    n = std::min(n, *world.file_room - file.size());
  }
  file.append(reinterpret_cast<const char*>(bytes), n);
  if (index + 1 == created_paths.size())
    done.created_file.append(reinterpret_cast<const char*>(bytes), n);
  return static_cast<long>(n);
}

// Closes a written file, failing as the world asks.
bool system_close_written(int handle) {
  if (handle >= kFirstCreatedHandle && world.file_close_fails) {
    fail("Input/output error");
    return false;
  }
  return true;
}

// Tells a device from a file of the folder and from nothing.
PathKind system_path_kind(const char* path) {
  if (world.devices.count(path) != 0)
    return PathKind::other;
  return done.folder.count(path) != 0 ? PathKind::regular : PathKind::none;
}

// Moves a file of the folder over another, until renames fail.
bool system_rename_file(const char* from, const char* to) {
  if (world.renames_before_failure && done.renames >= *world.renames_before_failure &&
      (!world.rename_failures || failed_renames < *world.rename_failures)) {
    failed_renames++;
    fail("Permission denied");
    return false;
  }
  auto found = done.folder.find(from);
  if (found == done.folder.end()) {
    fail("No such file or directory");
    return false;
  }
  std::string bytes = std::move(found->second);
  done.folder.erase(found);
  done.folder[to] = std::move(bytes);
  done.renames++;
  return true;
}

// Removes a file of the folder.
bool system_remove_file(const char* path) {
  if (world.unremovable.count(path) != 0) {
    fail("Permission denied");
    return false;
  }
  if (done.folder.erase(path) == 0) {
    fail("No such file or directory");
    return false;
  }
  return true;
}

// Folders are not kept: a path stands for one unless a file stands there.
bool system_make_folder(const char* path) {
  if (done.folder.count(path) != 0) {
    fail("Not a directory");
    return false;
  }
  return true;
}

}  // namespace hyphtest
