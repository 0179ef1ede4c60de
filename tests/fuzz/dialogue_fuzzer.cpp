// Fuzzes whole dialogues: a pattern file and everything typed, run through
// the program from start-up to its end over the stand-in system.
//
// Input: one byte of settings (bit 0: the input is a terminal; bit 1: there
// is no pattern file; the rest: the size of each input read), two bytes of
// file length (low byte first), the file, then the typed input.
#include <cstdint>
#include <string>

#include "control/program.h"
#include "fake_system.h"
#include "fuzz_checks.h"

using namespace hyphtest;

namespace {

constexpr char kBanner[] = "Hyphenation test of TeX macro.\r\n";

// Runs the program once; returns its output and exit status as one string.
std::string run(const fake_system::World& world) {
  int status = fake_system::run_tester(world);
  const std::string& output = fake_system::record().output;
  auto ends_with = [&](const std::string& tail) {
    return output.size() >= tail.size() &&
           output.compare(output.size() - tail.size(), tail.size(), tail) == 0;
  };
  fuzz_check(output.starts_with(kBanner), "the banner comes first");
  if (status == kExitStopped) {
    fuzz_check(
        output == std::string(kBanner) + "E error " || output == std::string(kBanner) + "end\r\n",
        "a stop shows its message right after the banner");
  } else {
    fuzz_check(status == kExitEndOfInput && ends_with("? \r\n"),
               "the end of input ends the run behind a prompt");
  }
  fuzz_check(!world.file || !output.ends_with("E error "), "an existing file is read");
  return output + std::to_string(status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3)
    return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  std::size_t file_length = std::min<std::size_t>(data[1] | (data[2] << 8), size - 3);
  fake_system::World world;
  world.terminal = (data[0] & 1) != 0;
  if ((data[0] & 2) == 0)
    world.file = std::string(bytes + 3, file_length);
  world.input = std::string(bytes + 3 + file_length, size - 3 - file_length);
  world.input_chunk = 1 + (data[0] >> 2);
  fuzz_check(run(world) == run(world), "the same dialogue gives the same output");
  return 0;
}
