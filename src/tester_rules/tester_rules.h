// The tester's rules for hyphpat: a pattern file loaded into the tester's
// own tables, a line turned into the word the tester would answer, and its
// result line, all by the tester's code, so that the answers are exactly
// those of hyphtest.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "hyphenation/gap_values.h"
#include "hyphenation/hyphenated_output.h"
#include "hyphenation/pattern_trie.h"
#include "patterns/letter_index.h"
#include "patterns/pattern_file.h"

namespace tester_rules {

// One pattern file in the tester's tables.
struct TesterPatterns {
  hyphtest::PatternText text;  // the first kPatternTextRoom bytes of the file
  std::uint16_t length;
  hyphtest::LetterIndex index;
  hyphtest::PatternTrie trie;
};

// Loads the first kPatternTextRoom of count bytes into patterns and compiles
// them; false when the text has no line of key letter "z", on which the
// tester stops with "end".
bool load_tester_patterns(const unsigned char* bytes, std::size_t count, TesterPatterns& patterns);

// Turns one line of input (its LF left off; line_feed tells whether it had
// one) into the word the tester keeps of it: at most kInputLineLength bytes,
// a CR in front of the LF dropped.  Returns false when the tester's
// acceptance test refuses the line and writes no answer.
bool tester_word(const unsigned char* line, std::size_t length, bool line_feed,
                 hyphtest::InputLine& word);

// Does what tester_word does for a line of the given length whose first
// bytes, up to kInputLineLength of them, stand in word already.
bool finish_tester_word(hyphtest::InputLine& word, std::size_t length, bool line_feed);

// Raises gaps as the tester does for word.
inline void tester_gap_values(const TesterPatterns& patterns, const hyphtest::InputLine& word,
                              hyphtest::GapValues& gaps) {
  if (!hyphtest::trie_gap_values(word, patterns.trie, gaps))
    hyphtest::compute_gap_values(word, patterns.text, patterns.index, gaps);
}

// Lays out in out (of kResultLineRoom bytes) the result line that the tester
// writes for a line of input, and sets out_length to its length; returns
// false, leaving both alone, when the tester would not answer the line.
inline bool tester_result_line(const TesterPatterns& patterns, const unsigned char* line,
                               std::size_t length, bool line_feed, unsigned char* out,
                               std::size_t& out_length) {
  hyphtest::InputLine word;
  if (!tester_word(line, length, line_feed, word))
    return false;
  hyphtest::GapValues gaps{};
  tester_gap_values(patterns, word, gaps);
  out_length = hyphtest::hyphenated_line(word, gaps, out);
  return true;
}

// Finds where the tester's result line for word has its hyphens, the same
// places as hyphenated_line's: bit k is set for a hyphen in front of the
// word's byte k, or behind its last when k is its length.
inline std::uint64_t tester_hyphen_places(const hyphtest::InputLine& word, std::size_t length,
                                          const hyphtest::GapValues& gaps);
inline std::uint64_t tester_hyphen_places(const hyphtest::InputLine& word,
                                          const hyphtest::GapValues& gaps) {
  const void* end = std::memchr(word.text, 0, hyphtest::kShownCharacters);
  std::size_t length =
      end == nullptr ? hyphtest::kShownCharacters
                     : static_cast<std::size_t>(static_cast<const unsigned char*>(end) - word.text);
  return tester_hyphen_places(word, length, gaps);
}

// The same for a word whose length up to its zero byte is known.
inline std::uint64_t tester_hyphen_places(const hyphtest::InputLine& /*word*/, std::size_t length,
                                          const hyphtest::GapValues& gaps) {
  // A hyphen stands behind the second to the 39th character shown where the
  // gap behind it is odd: in places 2 up to the word's length, or to 39.
  // A pattern may raise gaps behind the word (bytes that matching passes
  // over count as letters where it raises), so the length bounds them.
  std::size_t last = length < hyphtest::kShownCharacters ? length : hyphtest::kShownCharacters - 1;
  std::uint64_t places = ((std::uint64_t{2} << last) - 1) & ~std::uint64_t{3};
  std::uint64_t odd = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight gaps at a time: the low bit of each byte gathered into one byte
    // by a multiplication, whose other partial products fall outside the
    // top byte.  Gaps beyond the last place are not looked at.
    static_assert(hyphtest::kGapCount % 8 == 0);
    for (unsigned at = 0; at <= last; at += 8) {
      std::uint64_t bytes;
      std::memcpy(&bytes, gaps.g + at, sizeof bytes);
      odd |= ((bytes & 0x0101010101010101U) * 0x0102040810204080U) >> 56 << at;
    }
  } else {
    for (unsigned at = 0; at < hyphtest::kGapCount; at++)
      odd |= std::uint64_t{gaps.g[at] & 1U} << at;
  }
  return odd & places;
}

// Why a pattern line whose letters stand in the word did or did not raise
// its gaps under the tester's rules.
enum class TesterCount : std::uint8_t {
  counted,
  word_end,     // no closing "." and its last letter is the word's last
  last_letter,  // it would start at the word's last letter, where none starts
  word_start,   // a "." line behind the head of the file, never tried
  wrong_group,  // not in the range of its key letter
  not_tried,    // tried where its letters are not, by the byte rules
};

// A pattern line met in the word: the line's start in the text, the word
// position of its first letter, and whether it counted.
struct TesterOccurrence {
  std::uint16_t line;
  std::uint8_t position;
  TesterCount count;
};

// Room for the occurrences of one word: every line could stand at every
// position, but a trace shows a word, so far fewer; those beyond are dropped.
constexpr std::size_t kOccurrenceRoom = 4096;

// The lines that occur in word and count, in the order the tester applies
// them, and the lines whose letters (and dots) stand in the word but that do
// not count, each with the reason; returns how many were stored in found.
// gaps receives the values of the counted ones.
std::size_t tester_occurrences(const TesterPatterns& patterns, const hyphtest::InputLine& word,
                               TesterOccurrence* found, std::size_t room,
                               hyphtest::GapValues& gaps);

}  // namespace tester_rules
