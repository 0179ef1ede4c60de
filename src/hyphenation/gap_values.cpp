// Pattern matching by the byte rules of the pattern file.
#include "hyphenation/gap_values.h"

namespace hyphtest {

namespace {

constexpr unsigned char kCarriageReturn = 0x0D;

std::uint16_t try_line(const PatternText& text, std::uint16_t s, const InputLine& word, unsigned i,
                       GapValues& gaps);

}  // namespace

void compute_gap_values(const InputLine& word, const PatternText& text, const LetterIndex& index,
                        GapValues& gaps) {
  // Word-start patterns lead the text; the first line without a "." ends them.
  std::uint16_t s = 0;
  while (text.bytes[s] == '.')
    s = next_line(text, try_line(text, s + 1, word, 0, gaps));

  // The last character never starts a pattern: a pattern with no closing
  // "." needs one more character behind its last letter.
  for (unsigned p = 0; word.text[p] != 0 && word.text[p + 1] != 0; p++) {
    unsigned char c = word.text[p];
    if (c < 'a' || c > 'z')
      continue;
    unsigned letter = c - 'a' + 1U;
    std::uint16_t end = index.entries[letter + 1];
    // A test for below, not for equal: next_line can step one byte past
    // the end of the text.
    for (s = index.entries[letter]; s < end;)
      s = next_line(text, try_line(text, s, word, p, gaps));
  }
}

PatternMatch match_pattern(const PatternText& text, std::uint16_t s, const InputLine& word,
                           unsigned i) {
  for (;;) {
    unsigned char p = text.bytes[s];
    unsigned char w = word.text[i];
    if (w != 0 && p == w) {
      s++;
      i++;
    } else if (p >= 'a') {
      return {false, s};
    } else if (p >= '0') {
      s++;
    } else if (p <= kCarriageReturn) {
      return {w != 0, s};
    } else {
      return {p == '.' && w == 0, s};
    }
  }
}

std::uint16_t apply_pattern(const PatternText& text, std::uint16_t s, unsigned k, GapValues& gaps) {
  for (unsigned gap = k;; s++) {
    unsigned char p = text.bytes[s];
    if (p > '9') {
      gap++;
    } else if (p >= '1') {
      raise_gap(gaps, gap, static_cast<unsigned char>(p - '0'));
    } else {
      // "0" ends the pattern's effect just as its end does.
      return s;
    }
  }
}

namespace {

// Tries the pattern at s on the word at position i and raises the gaps when
// it occurs; returns where the attempt stopped.
std::uint16_t try_line(const PatternText& text, std::uint16_t s, const InputLine& word, unsigned i,
                       GapValues& gaps) {
  PatternMatch match = match_pattern(text, s, word, i);
  return match.occurs ? apply_pattern(text, s, i, gaps) : match.stop;
}

}  // namespace

}  // namespace hyphtest
