// Finding the patterns that occur in a word and the value of each gap.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "patterns/letter_index.h"
#include "patterns/pattern_file.h"

namespace hyphtest {

// Gaps with a value: g[0] in front of the first character, g[k] between
// characters k-1 and k.  A longer word's later gaps are not kept.
constexpr unsigned kGapCount = 40;

// The gap values of the current word; they only ever rise.
struct GapValues {
  unsigned char g[kGapCount];
};

// Raises a gap to value unless it holds more already; gaps beyond the last
// one kept are dropped.
inline void raise_gap(GapValues& gaps, unsigned gap, unsigned char value) {
  if (gap < kGapCount && gaps.g[gap] < value)
    gaps.g[gap] = value;
}

// Whether a pattern occurs, and the position of the byte that decided it.
struct PatternMatch {
  bool occurs;
  std::uint16_t stop;
};

// Raises gaps to the largest digit that each pattern occurring in word puts
// there.  The word's text must hold a zero byte.
void compute_gap_values(const InputLine& word, const PatternText& text, const LetterIndex& index,
                        GapValues& gaps);

// Tells whether the pattern at position s of text occurs in word at its
// position i.
PatternMatch match_pattern(const PatternText& text, std::uint16_t s, const InputLine& word,
                           unsigned i);

// Raises gaps from the digits of the pattern at position s, whose first
// letter sits at the word's position k; returns where the walk stopped.
std::uint16_t apply_pattern(const PatternText& text, std::uint16_t s, unsigned k, GapValues& gaps);

// Returns the position just behind the first line end at or after t: a
// byte of 0x0A or below, LF or one of the zero bytes behind the text.
inline std::uint16_t next_line(const PatternText& text, std::uint16_t t) {
  // Most often t is the line end itself.
  if (text.bytes[t] > 0x0A)
    t = find_line_end(text, t);
  return static_cast<std::uint16_t>(t + 1);
}

}  // namespace hyphtest
