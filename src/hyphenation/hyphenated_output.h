// Writing a word with its hyphens.
#pragma once

#include "console/console.h"
#include "hyphenation/gap_values.h"

// Characters of a word shown on the result line, at most.
constexpr unsigned kShownCharacters = kGapCount;

// Writes word with a "-" behind each character whose following gap is odd,
// then a line end.
void print_hyphenated(ConsoleColumn& column, const InputLine& word, const GapValues& gaps);
