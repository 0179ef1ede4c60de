// The pruning of patterns: the fewest of a set's patterns, their digits
// lowered where that changes nothing, that give every word of a list the
// answer the whole set gives it by TeX's rules.  Where asked, a pattern cut
// shorter by a character at either end may stand for several of those it
// was cut from.  Words outside the list may come out otherwise.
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

// What pruning kept.
struct PrunedPatterns {
  // The patterns kept, as they are to be written: those of the set in its
  // order, a digit dropped or lowered where that changes nothing, then the
  // shorter ones that stand for others.
  std::vector<std::string> texts;
  std::size_t lowered = 0;    // digits lowered or dropped in the patterns kept
  std::size_t shortened = 0;  // patterns kept that are cut from one of the set
};

// Whether pruning keeps to the set's own patterns or may also take up
// patterns cut shorter from them.
enum class PruneShorter { no, yes };

// Prunes the patterns of set, finished, for words (each an input as
// tex_hyphenate takes it) with minimums.  The words an exception answers
// ask nothing of the patterns.
void prune_patterns(const tex_rules::TexPatternSet& set, std::span<const std::string_view> words,
                    tex_rules::TexMinimums minimums, PruneShorter shorter, PrunedPatterns& pruned);

// The first of words that the two sets hyphenate otherwise with minimums,
// or words.size() when none does.
std::size_t first_different_word(const tex_rules::TexPatternSet& one,
                                 const tex_rules::TexPatternSet& other,
                                 std::span<const std::string_view> words,
                                 tex_rules::TexMinimums minimums);

}  // namespace tuning
