// What must hold for every input, checked by the fuzzers.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hyphenation/hyphenated_output.h"
#include "patterns/letter_index.h"

// Stops the fuzzer with a finding when what does not hold.
inline void fuzz_check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "does not hold: %s\n", what);
    std::abort();
  }
}

// The index runs from the start of the text to its end, never backwards.
inline void check_letter_index(const hyphtest::LetterIndex& index, std::uint16_t length) {
  fuzz_check(index.entries[0] == 0 && index.entries[27] == length, "the index spans the text");
  for (unsigned e = 1; e < 28; e++)
    fuzz_check(index.entries[e - 1] <= index.entries[e], "the index does not decrease");
}

// The result line holds the word's first 40 characters, hyphens only behind
// the second to the 39th, and a CR LF.
inline void check_result_line(const char* word, const std::string& line) {
  std::string shown(word, std::min<std::size_t>(std::strlen(word), hyphtest::kShownCharacters));
  fuzz_check(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0,
             "the result line ends with CR LF");
  std::string body = line.substr(0, line.size() - 2);
  fuzz_check(
      body.size() >= shown.size() && body.size() - shown.size() <= hyphtest::kShownCharacters - 2,
      "at most 38 hyphens");
  if (shown.find('-') != std::string::npos)
    return;
  std::string letters;
  for (char c : body)
    if (c != '-')
      letters += c;
  fuzz_check(letters == shown, "the word's first 40 characters are shown");
  fuzz_check(body.size() < 2 || body[1] != '-', "no hyphen behind the first character");
  fuzz_check(shown.empty() || body.back() != '-' || shown.size() < hyphtest::kShownCharacters,
             "no hyphen behind the 40th character");
}
