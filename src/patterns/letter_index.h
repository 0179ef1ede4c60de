// The letter index: one range of pattern lines for each letter "a" to "z".
#pragma once

#include <cstdint>

#include "patterns/pattern_file.h"

namespace hyphtest {

// Positions into PatternText: entry 0 the start of the text, entries 1 to 26
// the start of the ranges of "a" to "z", entry 27 the end of the text.  The
// range of a letter runs from its entry up to the next entry.
struct LetterIndex {
  std::uint16_t entries[28];
};

// Fills index from the first length bytes of text; returns false when the
// text runs out before "z" has its entry.
bool build_letter_index(const PatternText& text, std::uint16_t length, LetterIndex& index);

// The key letter of the line at pos: its first byte, or its second when the
// first is a digit.
inline unsigned char key_letter(const PatternText& text, std::uint16_t pos) {
  unsigned char first = text.bytes[pos];
  return first >= '0' && first <= '9' ? text.bytes[pos + 1] : first;
}

}  // namespace hyphtest
