// The result line.
#include "hyphenation/hyphenated_output.h"

void print_hyphenated(ConsoleColumn& column, const InputLine& word, const GapValues& gaps) {
  // No hyphen behind the first character, and none behind the last one shown:
  // there is no gap value behind it.
  for (unsigned i = 0; i < kShownCharacters && word.text[i] != 0; i++) {
    put_char(column, word.text[i]);
    if (i != 0 && i != kShownCharacters - 1 && gaps.g[i + 1] % 2 == 1)
      put_text(column, "-");
  }
  new_line(column);
}
