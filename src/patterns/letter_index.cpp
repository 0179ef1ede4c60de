// Dividing the pattern text by key letter, in one pass.
#include "patterns/letter_index.h"

namespace hyphtest {

namespace {

constexpr unsigned kLastEntry = 27;

}  // namespace

bool build_letter_index(const PatternText& text, std::uint16_t length, LetterIndex& index) {
  index.entries[0] = 0;
  index.entries[kLastEntry] = length;
  unsigned letter = 'a';
  std::uint16_t pos = 0;
  while (pos < length) {
    // A line whose key letter lies beyond the current letter starts the
    // ranges of all letters up to its own, so those in between stay empty.
    for (unsigned char key = key_letter(text, pos); key >= letter; letter++) {
      index.entries[letter - 'a' + 1] = pos;
      if (letter == 'z')
        return true;
    }
    // The scan for the line end starts at the line's second byte: an empty
    // line takes the line behind it along.
    pos = find_line_end(text, pos + 1) + 1;
  }
  return false;
}

}  // namespace hyphtest
