// Fuzzes libhyphen's rules: a .dic of any bytes, then words.  The input is
// the dictionary, a NUL NUL, and words one a line; its first byte picks the
// minimums.  Whatever the bytes: the automaton's transitions, fallbacks and
// matches stay inside their tables, every value is a digit, a change stays
// inside its word, and the file rewritten as libhyphen reads it hyphenates
// every word as the original does.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "libhyphen_rules/dic_file.h"
#include "libhyphen_rules/dic_hyphenate.h"

using namespace libhyphen_rules;

namespace {

DicFile file;
DicFile rewritten;
DicHyphens hyphens;
DicHyphens again;

void check_level(const DicLevel& level) {
  fuzz_check(!level.states.empty(), "a level has its root");
  for (const DicState& state : level.states) {
    fuzz_check(state.first_transition + state.transition_count <= level.transitions.size(),
               "a state's transitions lie in the table");
    fuzz_check(state.fallback < static_cast<std::int32_t>(level.states.size()),
               "a fallback is a state");
    fuzz_check(state.match < static_cast<std::int32_t>(level.matches.size()),
               "a match is in the table");
    for (std::uint32_t t = 1; t < state.transition_count; t++) {
      fuzz_check(level.transitions[state.first_transition + t - 1].byte <
                     level.transitions[state.first_transition + t].byte,
                 "transitions are sorted");
    }
  }
  for (const DicMatch& match : level.matches) {
    fuzz_check(match.digits_offset + match.digits_length <= level.digits.size(),
               "values lie in the table");
    fuzz_check(match.text_offset + match.text_length <= level.texts.size(),
               "a pattern's text lies in the table");
  }
}

// Counts what a laid-out word holds.
struct Measure {
  std::size_t bytes = 0;
  std::size_t hyphens = 0;
  void text(std::string_view piece) {
    bytes += piece.size();
  }
  void hyphen() {
    hyphens++;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  DicMinimums minimums{data[0] & 3, data[0] >> 2 & 3, data[0] >> 4 & 3, data[0] >> 6 & 3};
  std::size_t split = input.find(std::string_view("\0\0", 2));
  std::string_view dic = input.substr(0, split);
  std::string_view words =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 2);
  if (!read_dic_file(dic, file))
    return 0;
  check_level(file.levels[0]);
  check_level(file.levels[1]);
  std::string canonical = dic_canonical_text(file, dic);
  fuzz_check(read_dic_file(canonical, rewritten), "the rewrite is read");
  while (!words.empty()) {
    std::size_t end = words.find('\n');
    std::string_view word = words.substr(0, end);
    words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
    dic_hyphenate(file, word, minimums, hyphens);
    if (hyphens.too_long) {
      // Beyond libhyphen's limit: left whole, no values to check.
      fuzz_check(hyphens.length == 0, "a word too long is not hyphenated");
      continue;
    }
    for (std::size_t i = 0; i < word.size(); i++) {
      fuzz_check(hyphens.values[i] >= '0' && hyphens.values[i] <= '9', "a value is a digit");
      DicChange change;
      if (dic_change_at(file, hyphens, i, change))
        fuzz_check(change.start <= i + 1, "a change starts at or before its hyphen");
    }
    Measure measure;
    dic_lay_out(file, word, hyphens, measure);
    fuzz_check(measure.hyphens <= word.size() * (kDicLinePiece + 1), "hyphens are bounded");
    dic_hyphenate(rewritten, word, minimums, again);
    for (std::size_t i = 0; i < word.size(); i++) {
      fuzz_check(((hyphens.values[i] - '0') & 1) == ((again.values[i] - '0') & 1),
                 "the rewrite hyphenates as the original");
    }
  }
  return 0;
}
