// The result line.
#include "hyphenation/hyphenated_output.h"

void print_hyphenated(ConsoleColumn& column, const InputLine& word, const GapValues& gaps) {
  unsigned char line[kResultLineRoom];
  put_bytes(column, line, hyphenated_line(word, gaps, line));
  new_line(column);
}

std::size_t hyphenated_line(const InputLine& word, const GapValues& gaps, unsigned char* line) {
  // No hyphen behind the first character, and none behind the last one shown:
  // there is no gap value behind it.
  std::size_t length = 0;
  for (unsigned i = 0; i < kShownCharacters && word.text[i] != 0; i++) {
    line[length++] = word.text[i];
    if (i != 0 && i != kShownCharacters - 1 && gaps.g[i + 1] % 2 == 1)
      line[length++] = '-';
  }
  return length;
}
