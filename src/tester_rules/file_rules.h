// The tester's rules for its pattern file: where a file breaks them, and
// what the tester makes of it.  The file is loaded as the tester loads it
// and indexed by the tester's own code; the head and the letter ranges that
// result say where each line is really tried.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "patterns/letter_index.h"
#include "patterns/pattern_file.h"
#include "sources/diagnostics.h"

namespace tester_rules {

// One line as the tester's scans see it: from its start up to the first
// byte of 0x0A or below, LF or any other.
struct TesterLine {
  std::uint32_t start;
  std::uint32_t end;     // the byte that ends it, or the text's length
  std::uint32_t number;  // as an editor counts lines: by LF, CR LF or CR
};

// The file as the tester has it, and what is found in it.
struct TesterFileCheck {
  std::string_view bytes;  // all of the file
  std::unique_ptr<hyphtest::PatternText> text = std::make_unique<hyphtest::PatternText>();
  std::uint16_t length = 0;
  hyphtest::LetterIndex index{};
  bool index_complete = false;
  std::vector<TesterLine> lines;
  std::vector<bool> in_head;
  std::vector<bool> seen_by_index;  // the index's walk looked at its key letter
  std::uint32_t head_end_line = 0;  // the last line of the head; 0: no head
  // The letters (and dots) of each pattern met -> its line number and text.
  std::unordered_map<std::string, std::pair<std::uint32_t, std::string_view>> seen_letters;
  sources::Diagnostics diagnostics;
};

// Checks bytes, all of a file, by the tester's file rules: loads them as the
// tester does, and adds to check.diagnostics (whose file name the caller
// sets) each place where they break the rules, with what the tester does
// there.  check is fresh.
void check_tester_file(std::string_view bytes, TesterFileCheck& check);

// How many patterns of a checked file the tester tries at a word's start,
// and in the range of each key letter; in_range holds nothing when the
// index is not complete.
struct TesterFileCounts {
  std::size_t head = 0;
  std::size_t in_range[26] = {};
};
TesterFileCounts count_tester_patterns(const TesterFileCheck& check);

}  // namespace tester_rules
