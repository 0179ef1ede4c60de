// The tester's rules over its own tables and matching code.
#include "tester_rules/tester_rules.h"

#include <algorithm>
#include <cstring>

using namespace hyphtest;

namespace tester_rules {

namespace {

constexpr unsigned char kCarriageReturn = 0x0D;

// A pattern line read as TeX reads one: an optional ".", letters with
// digits among them, an optional ".".  Letters are any bytes but digits,
// dots and line ends.
struct LineShape {
  bool leading_dot;
  bool trailing_dot;
  bool well_formed;
  std::uint8_t letter_count;
  unsigned char letters[kInputLineLength];
};

LineShape line_shape(const PatternText& text, std::uint16_t start, std::uint16_t end);
TesterCount why_not_counted(const TesterPatterns& patterns, const InputLine& word,
                            std::uint16_t head_end, std::uint16_t line, const LineShape& shape,
                            unsigned position, unsigned word_length);
bool is_counted(const TesterOccurrence* found, std::size_t count, std::uint16_t line,
                unsigned position);

}  // namespace

bool load_tester_patterns(const unsigned char* bytes, std::size_t count, TesterPatterns& patterns) {
  std::size_t length = std::min<std::size_t>(count, kPatternTextRoom);
  if (length > 0)
    std::memcpy(patterns.text.bytes, bytes, length);
  std::memset(patterns.text.bytes + length, 0, sizeof patterns.text.bytes - length);
  patterns.length = static_cast<std::uint16_t>(length);
  return index_and_compile_patterns(patterns.text, patterns.length, patterns.index, patterns.trie);
}

bool tester_word(const unsigned char* line, std::size_t length, bool line_feed, InputLine& word) {
  std::size_t copied = std::min<std::size_t>(length, kInputLineLength);
  if (copied > 0)
    std::memcpy(word.text, line, copied);
  return finish_tester_word(word, length, line_feed);
}

bool finish_tester_word(InputLine& word, std::size_t length, bool line_feed) {
  // The tester keeps 127 bytes of a line; the CR of a CR LF is dropped only
  // when the whole line was kept, as it was then the last byte kept.
  std::size_t kept = std::min<std::size_t>(length, kInputLineLength);
  if (line_feed && length > 0 && length <= kInputLineLength &&
      word.text[length - 1] == kCarriageReturn)
    kept--;
  // Everything reads the word up to its zero byte, and the acceptance test
  // one byte further when it is empty.
  word.text[kept] = 0;
  if (kept < kInputLineLength)
    word.text[kept + 1] = 0;
  return (word.text[0] & word.text[1]) != 0;
}

std::size_t tester_occurrences(const TesterPatterns& patterns, const InputLine& word,
                               TesterOccurrence* found, std::size_t room, GapValues& gaps) {
  const PatternText& text = patterns.text;
  std::size_t count = 0;
  auto keep = [&](std::uint16_t line, unsigned position, TesterCount why) {
    if (count < room)
      found[count++] = {line, static_cast<std::uint8_t>(position), why};
  };

  // The lines that count, tried as compute_gap_values tries them, each
  // applied as it applies them.
  std::uint16_t s = 0;
  while (text.bytes[s] == '.') {
    PatternMatch match = match_pattern(text, static_cast<std::uint16_t>(s + 1), word, 0);
    std::uint16_t stop = match.stop;
    if (match.occurs) {
      keep(s, 0, TesterCount::counted);
      stop = apply_pattern(text, static_cast<std::uint16_t>(s + 1), 0, gaps);
    }
    s = next_line(text, stop);
  }
  std::uint16_t head_end = s;
  unsigned word_length = 0;
  while (word.text[word_length] != 0)
    word_length++;
  for (unsigned p = 0; p + 1 < word_length; p++) {
    unsigned char c = word.text[p];
    if (c < 'a' || c > 'z')
      continue;
    unsigned letter = c - 'a' + 1U;
    std::uint16_t end = patterns.index.entries[letter + 1];
    for (s = patterns.index.entries[letter]; s < end;) {
      PatternMatch match = match_pattern(text, s, word, p);
      std::uint16_t stop = match.stop;
      if (match.occurs) {
        keep(s, p, TesterCount::counted);
        stop = apply_pattern(text, s, p, gaps);
      }
      s = next_line(text, stop);
    }
  }
  std::size_t counted = count;

  // Every line whose letters stand in the word, and that did not count.
  for (std::uint16_t line = 0; line < patterns.length;) {
    std::uint16_t end = find_line_end(text, line);
    if (end > patterns.length)
      end = patterns.length;
    LineShape shape = line_shape(text, line, end);
    for (unsigned i = 0;
         shape.well_formed && shape.letter_count > 0 && i + shape.letter_count <= word_length;
         i++) {
      if (std::memcmp(word.text + i, shape.letters, shape.letter_count) != 0)
        continue;
      if ((shape.leading_dot && i != 0) ||
          (shape.trailing_dot && i + shape.letter_count != word_length))
        continue;
      if (!is_counted(found, counted, line, i)) {
        keep(line, i, why_not_counted(patterns, word, head_end, line, shape, i, word_length));
      }
    }
    line = static_cast<std::uint16_t>(end + 1);
  }
  std::sort(found, found + count, [](const TesterOccurrence& a, const TesterOccurrence& b) {
    return a.position != b.position ? a.position < b.position : a.line < b.line;
  });
  return count;
}

namespace {

// Reads the line from start up to end as TeX would read a pattern.
LineShape line_shape(const PatternText& text, std::uint16_t start, std::uint16_t end) {
  // A CR or any byte below it ends the pattern, as it does for the tester.
  std::uint16_t stop = start;
  while (stop < end && text.bytes[stop] > kCarriageReturn)
    stop++;
  LineShape shape{};
  shape.well_formed = true;
  for (std::uint16_t at = start; at < stop; at++) {
    unsigned char c = text.bytes[at];
    if (c >= '0' && c <= '9')
      continue;
    if (c == '.') {
      if (at == start) {
        shape.leading_dot = true;
      } else if (at + 1 == stop) {
        shape.trailing_dot = true;
      } else {
        shape.well_formed = false;
      }
    } else if (shape.letter_count == kInputLineLength) {
      shape.well_formed = false;
    } else {
      shape.letters[shape.letter_count++] = c;
    }
  }
  return shape;
}

// Tells why a line whose letters stand at position of the word was not
// applied by the tester.
TesterCount why_not_counted(const TesterPatterns& patterns, const InputLine& word,
                            std::uint16_t head_end, std::uint16_t line, const LineShape& shape,
                            unsigned position, unsigned word_length) {
  if (shape.leading_dot && line >= head_end)
    return TesterCount::word_start;
  if (!shape.trailing_dot && position + shape.letter_count == word_length)
    return TesterCount::word_end;
  if (shape.leading_dot)
    return TesterCount::not_tried;
  if (position + 1 == word_length)
    return TesterCount::last_letter;
  unsigned char c = word.text[position];
  if (c >= 'a' && c <= 'z') {
    unsigned letter = c - 'a' + 1U;
    if (line < patterns.index.entries[letter] || line >= patterns.index.entries[letter + 1])
      return TesterCount::wrong_group;
  }
  return TesterCount::not_tried;
}

// Tells whether the line was applied at position, among the first count.
bool is_counted(const TesterOccurrence* found, std::size_t count, std::uint16_t line,
                unsigned position) {
  for (std::size_t i = 0; i < count; i++) {
    if (found[i].line == line && found[i].position == position)
      return true;
  }
  return false;
}

}  // namespace

}  // namespace tester_rules
