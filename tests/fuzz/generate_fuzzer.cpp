// Fuzzes the readers of a generation: the input is cut at zero bytes into
// a translate file (an empty part: UTF-8 letters), starting patterns,
// patgen's answers and a word list.  Whatever the bytes, a fault names a
// line of its file; and when all is read, a small generation runs, its
// patterns read back as starting patterns give themselves again, and its
// marked list read back as a word list gives the same words, hyphens and
// weights.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "generate/alphabet.h"
#include "generate/engine.h"
#include "generate/readers.h"

using namespace generation;
using namespace hyphtest;

namespace {

// The number of lines in bytes as the readers count them, at least 1.
unsigned long long lines_of(std::string_view bytes) {
  std::size_t at = 0;
  std::string_view line;
  unsigned long long lines = 0;
  while (next_line_of(bytes, at, line))
    lines++;
  return lines + 1;
}

// A fault names the file and a line of it.
void check_fault(const InputFault& fault, std::string_view bytes, const char* name) {
  fuzz_check(fault.found && fault.file == name, "a fault names its file");
  fuzz_check(fault.line <= lines_of(bytes), "a fault names a line of its file");
  fuzz_check(!fault.reason.empty(), "a fault says why");
}

// Every word is edged and made of the alphabet's codes.
void check_dictionary(const Dictionary& dictionary, std::uint32_t highest) {
  for (std::size_t w = 0; w < word_count(dictionary); w++) {
    std::size_t start = dictionary.starts[w];
    std::size_t end = dictionary.starts[w + 1];
    fuzz_check(end >= start + 3, "a word has a letter");
    fuzz_check(dictionary.codes[start] == kEdgeCode && dictionary.codes[end - 1] == kEdgeCode,
               "a word is edged");
    for (std::size_t k = start + 1; k + 1 < end; k++) {
      fuzz_check(dictionary.codes[k] > kEdgeCode && dictionary.codes[k] <= highest,
                 "a letter has a letter's code");
    }
  }
  fuzz_check(dictionary.codes.size() == dictionary.gaps.size(), "each code has its gap");
}

// The letters and hyphens of a dictionary, the weights where they count.
std::vector<std::uint32_t> shape_of(const Dictionary& dictionary) {
  std::vector<std::uint32_t> shape;
  for (std::size_t w = 0; w < word_count(dictionary); w++) {
    std::size_t start = dictionary.starts[w];
    std::size_t end = dictionary.starts[w + 1];
    for (std::size_t k = start; k < end; k++) {
      shape.push_back(dictionary.codes[k]);
      if (k > start && k + 2 < end)
        shape.push_back(static_cast<std::uint32_t>(dictionary.gaps[k]) << 24);
    }
  }
  return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string_view parts[4];
  for (std::size_t k = 0, at = 0; k < 4 && at <= bytes.size(); k++) {
    std::size_t end = k == 3 ? bytes.size() : std::min(bytes.find('\0', at), bytes.size());
    parts[k] = bytes.substr(at, end - at);
    at = end + 1;
  }
  Alphabet alphabet;
  InputFault fault;
  if (parts[0].empty()) {
    start_utf8_alphabet(alphabet);
  } else if (!read_translate_file(parts[0], "t", alphabet, fault)) {
    check_fault(fault, parts[0], "t");
    return 0;
  }
  StartingPatterns patterns;
  if (!read_starting_patterns(parts[1], "p", alphabet, patterns, fault)) {
    check_fault(fault, parts[1], "p");
    return 0;
  }
  for (std::size_t p = 0; p < patterns.codes.size(); p++) {
    fuzz_check(patterns.codes[p].size() <= kLongestPattern, "a pattern is short enough");
    fuzz_check(patterns.values[p].size() == patterns.codes[p].size() + 1,
               "a pattern has a value at each gap");
  }
  Parameters parameters;
  if (!read_parameters(parts[2], "a", false, parameters, fault)) {
    check_fault(fault, parts[2], "a");
    return 0;
  }
  fuzz_check(parameters.levels.size() == (parameters.last_level >= parameters.first_level
                                              ? parameters.last_level - parameters.first_level + 1
                                              : 0),
             "one level's parameters for each level");
  Dictionary dictionary;
  if (!read_dictionary(parts[3], "d", alphabet, dictionary, fault)) {
    check_fault(fault, parts[3], "d");
    return 0;
  }
  if (!alphabet.from_translate) {
    std::vector<std::uint32_t> remap;
    order_utf8_letters(alphabet, remap);
    renumber_codes(remap, dictionary, patterns);
  }
  check_dictionary(dictionary, highest_code(alphabet));

  // A small generation: at most two levels of short patterns.
  PatternTrie trie;
  start_trie(trie, highest_code(alphabet));
  add_starting_patterns(trie, patterns);
  Generation generation;
  generation.dictionary = &dictionary;
  generation.highest_code = highest_code(alphabet);
  generation.first_level = parameters.first_level;
  for (std::size_t k = 0; k < parameters.levels.size() && k < 2; k++) {
    LevelParameters level = parameters.levels[k];
    level.longest = std::min(level.longest, 4U);
    level.shortest = std::min(level.shortest, level.longest);
    generation.levels.push_back(level);
  }
  generation.highest_starting_value = patterns.highest_value;
  generate_patterns(generation, trie, Reporter());
  std::string written;
  write_patterns(trie, alphabet, written);
  std::string list;
  hyphenate_list(trie, dictionary, alphabet, 2, 3, &list);

  StartingPatterns again;
  fuzz_check(read_starting_patterns(written, "w", alphabet, again, fault),
             "the patterns made read back");
  PatternTrie reread;
  start_trie(reread, highest_code(alphabet));
  add_starting_patterns(reread, again);
  std::string rewritten;
  write_patterns(reread, alphabet, rewritten);
  fuzz_check(rewritten == written, "the patterns read back give themselves");
  Dictionary marked;
  fuzz_check(read_dictionary(list, "l", alphabet, marked, fault), "the marked list reads back");
  fuzz_check(shape_of(marked) == shape_of(dictionary),
             "the marked list gives the words, hyphens and weights again");
  return 0;
}
