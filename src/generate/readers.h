// The readers of a generation's inputs: the hyphenated word list, the
// starting patterns and the parameters, each in patgen's layout.  They
// read bytes already in memory and make no system call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generate/alphabet.h"

namespace generation {

// The longest pattern kept, in letters and edges, as patgen keeps them.
constexpr unsigned kLongestPattern = 15;

// The highest level: value 10 marks a hopeless pattern.
constexpr unsigned kHighestLevel = 9;

// Bits of a gap's byte in a dictionary: its weight, and a hyphen read.
constexpr std::uint8_t kWeightBits = 0x0F;
constexpr std::uint8_t kHyphenBit = 0x10;

// The words of a list, read once.  Each word is stored edged: the edge, its
// letters, the edge, so that a word of n letters takes n + 2 codes.
// gaps[k] is the gap behind codes[k]: its weight and whether the list has a
// hyphen there.
struct Dictionary {
  std::vector<std::uint32_t> codes;
  std::vector<std::uint8_t> gaps;
  std::vector<std::size_t> starts;        // each word's first code, and one past the last
  std::vector<std::uint8_t> word_weight;  // the weight in force for each word
  // Whether a weight digit in front of a word's letters, or on a line of its
  // own, changed the weight since the word before; patgen's list then shows
  // the weight in front of the word, even when it changed back.
  std::vector<std::uint8_t> weight_changed;
  std::size_t longest = 0;  // letters of the longest word
};

// The number of words of a dictionary.
inline std::size_t word_count(const Dictionary& dictionary) {
  return dictionary.starts.empty() ? 0 : dictionary.starts.size() - 1;
}

// Starting patterns: each pattern's codes and the value in each of its gaps.
struct StartingPatterns {
  std::vector<std::vector<std::uint32_t>> codes;
  std::vector<std::vector<std::uint8_t>> values;  // one more than its codes
  unsigned long long lines = 0;                   // what patgen counts as read in
  unsigned highest_value = 0;                     // the largest digit of any line
  std::size_t exceptions_passed_over = 0;         // a TeX source's \hyphenation words
};

// The parameters of one level.
struct LevelParameters {
  unsigned shortest = 0;  // pat_start
  unsigned longest = 0;   // pat_finish
  unsigned long long good_weight = 1;
  unsigned long long bad_weight = 1;
  unsigned long long threshold = 1;
};

// What patgen asks at its terminal.
struct Parameters {
  bool minimums_read = false;  // the first answer was the minimums
  unsigned left = 0;
  unsigned right = 0;
  unsigned first_level = 1;
  unsigned last_level = 0;
  std::vector<LevelParameters> levels;  // first_level to last_level
  bool write_list = false;
};

// Reads a word list in patgen's layout into dictionary, its letters read
// through alphabet; false, with the fault, at the first bad line.
bool read_dictionary(std::string_view bytes, std::string_view name, Alphabet& alphabet,
                     Dictionary& dictionary, InputFault& fault);

// Reads patgen's pattern file, one pattern a line up to its first space, or
// a TeX source's \patterns{...}; false, with the fault, at the first bad
// pattern.
bool read_starting_patterns(std::string_view bytes, std::string_view name, Alphabet& alphabet,
                            StartingPatterns& patterns, InputFault& fault);

// Gives the codes of the dictionary and the patterns new numbers: remap
// holds the new code of each old one.
void renumber_codes(const std::vector<std::uint32_t>& remap, Dictionary& dictionary,
                    StartingPatterns& patterns);

// Reads the answers patgen would read at its terminal; ask_minimums when
// the translate file's first line gives none, so that patgen asks for them
// first.  False, with the fault, at a missing or bad answer.
bool read_parameters(std::string_view bytes, std::string_view name, bool ask_minimums,
                     Parameters& parameters, InputFault& fault);

// Reads a level's parameters written LO-HI:GOOD,BAD,THRESHOLD; false when
// the text is not of that form or a value is out of patgen's range.
bool parse_level(std::string_view text, LevelParameters& level);

}  // namespace generation
