// Writing a word with its hyphens.
#pragma once

#include <cstddef>

#include "console/console.h"
#include "hyphenation/gap_values.h"

namespace hyphtest {

// Characters of a word shown on the result line, at most.
constexpr unsigned kShownCharacters = kGapCount;

// Room for a result line without its line end: every character shown, and a
// hyphen behind each.
constexpr unsigned kResultLineRoom = 2 * kShownCharacters;

// Writes word with a "-" behind each character whose following gap is odd,
// then a line end.
void print_hyphenated(ConsoleColumn& column, const InputLine& word, const GapValues& gaps);

// Lays out the result line of word, without its line end, in line (of
// kResultLineRoom bytes); returns its length.
std::size_t hyphenated_line(const InputLine& word, const GapValues& gaps, unsigned char* line);

}  // namespace hyphtest
