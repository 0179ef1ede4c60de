// Fuzzes one word against one pattern file: the input's first line is the
// typed word, the rest is the file.  Loading, indexing, matching and the
// result line run as in the program, over the stand-in system.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/program.h"
#include "fake_system.h"
#include "fuzz_checks.h"
#include "hyphenation/hyphenated_output.h"
#include "platform/platform.h"

using namespace hyphtest;

namespace {

WorkingStorage storage;

// Runs the word through the patterns; returns the result line, or "end"
// when the index cannot be completed.
std::string hyphenate(const std::string& word, const std::string& file) {
  fake_system::World world;
  world.file = file;
  world.file_chunk = 1 + file.size() % 4096;
  fake_system::start(world);
  storage = WorkingStorage{};

  std::optional<std::uint16_t> length = load_pattern_file(storage.file_name, storage.pattern_text);
  fuzz_check(length && *length == std::min<std::size_t>(file.size(), kPatternTextRoom),
             "the file's first bytes are loaded");
  fuzz_check(storage.pattern_text.bytes[kPatternTextRoom] == 0 &&
                 storage.pattern_text.bytes[kPatternTextRoom + 1] == 0,
             "the guard bytes stay zero");
  if (!build_letter_index(storage.pattern_text, *length, storage.letter_index))
    return "end";
  check_letter_index(storage.letter_index, *length);

  std::memcpy(storage.input_line.text, word.data(),
              std::min<std::size_t>(word.size(), kInputLineLength));
  compute_gap_values(storage.input_line, storage.pattern_text, storage.letter_index,
                     storage.gap_values);
  ConsoleColumn column = 0;
  print_hyphenated(column, storage.input_line, storage.gap_values);
  platform_flush();
  std::string line = fake_system::record().output;
  check_result_line(reinterpret_cast<const char*>(storage.input_line.text), line);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const char* line_feed = static_cast<const char*>(std::memchr(bytes, '\n', size));
  std::size_t word_length = line_feed ? static_cast<std::size_t>(line_feed - bytes) : size;
  std::string word(bytes, word_length);
  std::string file = line_feed ? std::string(line_feed + 1, bytes + size) : std::string();
  fuzz_check(hyphenate(word, file) == hyphenate(word, file),
             "the same input gives the same answer");
  return 0;
}
