// Compares the compiled trie with the plain scan: arbitrary bytes as the
// pattern file, the input's first line, turned into letters "a" to "z", as
// the word.  Any difference in the gap values is a finding.
#include <cstdint>
#include <cstring>

#include "fuzz_checks.h"
#include "hyphenation/gap_values.h"
#include "hyphenation/pattern_trie.h"

namespace {

PatternText text;
LetterIndex letter_index;
PatternTrie trie;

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
  if (!build_letter_index(text, static_cast<std::uint16_t>(file_length), letter_index))
    return 0;
  compile_pattern_trie(text, letter_index, trie);

  GapValues by_scan{};
  GapValues by_trie{};
  compute_gap_values(word, text, letter_index, by_scan);
  fuzz_check(trie_gap_values(word, trie, by_trie), "a word of letters takes the trie");
  fuzz_check(std::memcmp(by_scan.g, by_trie.g, kGapCount) == 0, "the trie gives the scan's values");

  word.text[word_length % kInputLineLength] = '-';
  fuzz_check(!trie_gap_values(word, trie, by_trie), "a word with another byte keeps the scan");
  return 0;
}
