// The pruning of patterns: the fewest of a set's patterns, their digits
// lowered where that changes nothing, that give every word of a list the
// answer the whole set gives it by TeX's rules.  Words outside the list
// may come out otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tex_rules/tex_hyphenate.h"
#include "tex_rules/tex_patterns.h"

namespace tuning {

// What pruning kept: the value of each digit after it (0 for one dropped),
// and whether each pattern keeps a digit.
struct PrunedPatterns {
  // Each pattern's digits, as its text has them: pattern p's are those
  // from first_digit[p] to first_digit[p + 1] - 1, each at its offset (the
  // characters in front of it) with its value as given.
  std::vector<std::uint32_t> first_digit;
  std::vector<std::uint8_t> offsets;
  std::vector<std::uint8_t> original;
  std::vector<std::uint8_t> values;
  std::vector<bool> kept;
  std::size_t kept_count = 0;
  std::size_t lowered = 0;  // digits lowered or dropped in the patterns kept
};

// Prunes the patterns of set, finished, for words (each an input as
// tex_hyphenate takes it) with minimums.  The words an exception answers
// ask nothing of the patterns.
void prune_patterns(const tex_rules::TexPatternSet& set, std::span<const std::string_view> words,
                    tex_rules::TexMinimums minimums, PrunedPatterns& pruned);

// The text of pattern p of set with its digits as pruned says: a digit
// dropped, or one that counted for nothing, left out.
std::string pruned_pattern_text(const tex_rules::TexPatternSet& set, std::uint32_t p,
                                const PrunedPatterns& pruned);

// The first of words that the two sets hyphenate otherwise with minimums,
// or words.size() when none does.
std::size_t first_different_word(const tex_rules::TexPatternSet& one,
                                 const tex_rules::TexPatternSet& other,
                                 std::span<const std::string_view> words,
                                 tex_rules::TexMinimums minimums);

}  // namespace tuning
