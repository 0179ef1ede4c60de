// Compares the compiled trie with the plain scan: arbitrary bytes as the
// pattern file, the input's first line, turned into letters "a" to "z", as
// the word.  Any difference in the gap values is a finding; so is any
// difference of the one-pass compilation from the index and the trie built
// apart.
#include <cstdint>
#include <cstring>

#include "fuzz_checks.h"
#include "hyphenation/gap_values.h"
#include "hyphenation/pattern_trie.h"

using namespace hyphtest;

namespace {

PatternText text;
LetterIndex letter_index;
PatternTrie trie;
PatternTrie one_pass_trie;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* line_feed = static_cast<const std::uint8_t*>(std::memchr(data, '\n', size));
  std::size_t word_length = line_feed ? static_cast<std::size_t>(line_feed - data) : size;
  const std::uint8_t* file = line_feed ? line_feed + 1 : data + size;
  std::size_t file_length = std::min<std::size_t>(data + size - file, kPatternTextRoom);

  InputLine word{};
  for (std::size_t i = 0; i < word_length && i < kInputLineLength; i++)
    word.text[i] = static_cast<unsigned char>('a' + data[i] % 26);
  std::memset(text.bytes, 0, sizeof text.bytes);
  std::memcpy(text.bytes, file, file_length);
  auto length = static_cast<std::uint16_t>(file_length);
  bool complete = build_letter_index(text, length, letter_index);
  LetterIndex one_pass_index{};
  fuzz_check(index_and_compile_patterns(text, length, one_pass_index, one_pass_trie) == complete,
             "the one pass completes the index when the index does");
  if (!complete)
    return 0;
  fuzz_check(
      std::memcmp(one_pass_index.entries, letter_index.entries, sizeof letter_index.entries) == 0,
      "the one pass builds the same index");
  compile_pattern_trie(text, letter_index, trie);

  GapValues by_scan{};
  compute_gap_values(word, text, letter_index, by_scan);
  for (const PatternTrie* compiled : {&trie, &one_pass_trie}) {
    GapValues by_trie{};
    fuzz_check(trie_gap_values(word, *compiled, by_trie), "a word of letters takes the trie");
    fuzz_check(std::memcmp(by_scan.g, by_trie.g, kGapCount) == 0,
               "the trie gives the scan's values");
  }

  GapValues untouched{};
  word.text[word_length % kInputLineLength] = '-';
  fuzz_check(!trie_gap_values(word, trie, untouched), "a word with another byte keeps the scan");
  return 0;
}
