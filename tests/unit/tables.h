// Small tables for the tests, filled from strings.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"
#include "hyphenation/gap_values.h"
#include "hyphenation/pattern_trie.h"
#include "patterns/letter_index.h"
#include "patterns/pattern_file.h"

// A pattern text holding bytes, zero behind them.
inline hyphtest::PatternText make_text(std::string_view bytes) {
  hyphtest::PatternText text{};
  std::memcpy(text.bytes, bytes.data(),
              std::min<std::size_t>(bytes.size(), hyphtest::kPatternTextRoom));
  return text;
}

// A typed line holding word, cut at its room.
inline hyphtest::InputLine make_word(std::string_view word) {
  hyphtest::InputLine line{};
  std::memcpy(line.text, word.data(),
              std::min<std::size_t>(word.size(), hyphtest::kInputLineLength));
  return line;
}

// The gap values that the patterns give word by the scan, one digit a gap,
// up to the gap behind the word's last character.  For a word of letters
// "a" to "z" the compiled trie must give the same, all 40 of them.
inline std::string gaps_for(std::string_view patterns, std::string_view word) {
  static hyphtest::PatternTrie trie;
  hyphtest::PatternText text = make_text(patterns);
  hyphtest::LetterIndex index{};
  EXPECT_TRUE(
      hyphtest::build_letter_index(text, static_cast<std::uint16_t>(patterns.size()), index))
      << "the patterns need a line of key letter z";
  hyphtest::InputLine line = make_word(word);
  hyphtest::GapValues gaps{};
  hyphtest::compute_gap_values(line, text, index, gaps);

  // The trie compiled over the index, and the one compiled with the index
  // in one pass, which must build the same index.
  bool letters_only = word.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
  for (bool one_pass : {false, true}) {
    if (one_pass) {
      hyphtest::LetterIndex same{};
      EXPECT_TRUE(hyphtest::index_and_compile_patterns(
          text, static_cast<std::uint16_t>(patterns.size()), same, trie));
      EXPECT_EQ(std::memcmp(same.entries, index.entries, sizeof index.entries), 0)
          << "the one pass builds another index";
    } else {
      hyphtest::compile_pattern_trie(text, index, trie);
    }
    hyphtest::GapValues by_trie{};
    EXPECT_EQ(hyphtest::trie_gap_values(line, trie, by_trie), letters_only);
    if (letters_only) {
      EXPECT_EQ(std::string(by_trie.g, by_trie.g + hyphtest::kGapCount),
                std::string(gaps.g, gaps.g + hyphtest::kGapCount))
          << "the trie differs from the scan" << (one_pass ? " (one pass)" : "");
    }
  }

  std::string shown;
  for (std::size_t k = 0; k <= word.size() && k < hyphtest::kGapCount; k++)
    shown += static_cast<char>('0' + gaps.g[k]);
  return shown;
}
