// The result line.
#include "hyphenation/hyphenated_output.h"

namespace hyphtest {

void print_hyphenated(ConsoleColumn& column, const InputLine& word, const GapValues& gaps) {
  unsigned char line[kResultLineRoom];
  put_line(column, line, hyphenated_line(word, gaps, line));
}

std::size_t hyphenated_line(const InputLine& word, const GapValues& gaps, unsigned char* line) {
  // No hyphen behind the first character, and none behind the last one shown:
  // there is no gap value behind it.  Between them a "-" is written behind
  // every character and kept where the gap is odd.
  const unsigned char* w = word.text;
  std::size_t length = 0;
  if (w[0] == 0)
    return 0;
  line[length++] = w[0];
  unsigned i = 1;
  for (; i < kShownCharacters - 1 && w[i] != 0; i++) {
    line[length] = w[i];
    line[length + 1] = '-';
    length += 1U + (gaps.g[i + 1] & 1U);
  }
  if (i == kShownCharacters - 1 && w[i] != 0)
    line[length++] = w[i];
  return length;
}

}  // namespace hyphtest
