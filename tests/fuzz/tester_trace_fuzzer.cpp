// Fuzzes hyphpat's trace by the tester's rules: the input's first line is
// the typed word, the rest is the pattern file.  The lines it says counted
// must give exactly the tester's gap values, each must occur where it says,
// and every line it names must lie in the text; the hyphen places that
// score takes must be those of the result line.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_checks.h"
#include "tester_rules/tester_rules.h"

using namespace hyphtest;
using namespace tester_rules;

namespace {

TesterPatterns patterns;
TesterOccurrence found[kOccurrenceRoom];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, '\n', size));
  std::size_t word_length = end ? static_cast<std::size_t>(end - data) : size;
  std::size_t file_start = end ? word_length + 1 : size;
  if (!load_tester_patterns(data + file_start, size - file_start, patterns))
    return 0;

  InputLine word;
  if (!tester_word(data, word_length, true, word))
    return 0;
  GapValues traced{};
  std::size_t count = tester_occurrences(patterns, word, found, kOccurrenceRoom, traced);
  GapValues expected{};
  tester_gap_values(patterns, word, expected);
  fuzz_check(std::memcmp(traced.g, expected.g, sizeof traced.g) == 0,
             "the lines that counted give the tester's gap values");

  // The hyphen places that score takes are those of the result line.
  unsigned char line[kResultLineRoom];
  std::size_t line_length = hyphenated_line(word, expected, line);
  std::uint64_t places = 0;
  for (std::size_t i = 0, at = 0; i < line_length; i++) {
    if (line[i] == '-') {
      places |= std::uint64_t{1} << at;
    } else {
      at++;
    }
  }
  // A "-" of the word itself would read as a hyphen; score's words hold none.
  if (std::strchr(reinterpret_cast<const char*>(word.text), '-') == nullptr) {
    fuzz_check(places == tester_hyphen_places(word, expected),
               "the hyphen places are those of the result line");
  }

  std::size_t letters = std::strlen(reinterpret_cast<const char*>(word.text));
  for (std::size_t i = 0; i < count; i++) {
    fuzz_check(found[i].line < patterns.length, "a line named lies in the text");
    fuzz_check(found[i].position < letters, "an occurrence lies in the word");
    if (found[i].count != TesterCount::counted)
      continue;
    bool word_start = patterns.text.bytes[found[i].line] == '.';
    PatternMatch match = match_pattern(
        patterns.text, static_cast<std::uint16_t>(found[i].line + (word_start ? 1 : 0)), word,
        found[i].position);
    fuzz_check(match.occurs, "a line that counted occurs where it is said to");
  }
  return 0;
}
