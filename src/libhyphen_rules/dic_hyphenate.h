// Hyphenating a word by libhyphen's rules: the compound level breaks it
// into parts, the parts' level hyphenates each, the minimums cut hyphens
// near the word's ends and the parts' ends, and NOHYPHEN's texts take the
// hyphens beside them away.  A non-standard pattern's odd value brings its
// change: the bytes around the hyphen are replaced by a text with "=" at
// the hyphen.  Words are bytes in the file's charset, handed whole (no
// case folding: libhyphen's callers fold case first; digits match ".").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "libhyphen_rules/dic_file.h"

namespace libhyphen_rules {

// The longest word taken, in bytes of the file's charset.
constexpr std::size_t kDicLongestWord = 4096;

// The four minimums of hnj_hyphen_hyphenate3; 0 stands for libhyphen's
// default.
struct DicMinimums {
  int left = 0;
  int right = 0;
  int compound_left = 0;
  int compound_right = 0;
};

// The minimums hnj_hyphen_hyphenate2 takes: the file's own, as its
// compound level holds them.
DicMinimums dic_file_minimums(const DicFile& file);

// A change at a hyphen: the bytes of the word from start on, cut of them,
// are replaced by text.
struct DicChange {
  std::uint32_t start;
  std::uint32_t cut;
  std::string_view text;
};

// What a word comes out with: a value for the gap behind each byte, odd
// for a hyphen, and the change at each hyphen that has one.
struct DicHyphens {
  std::size_t length = 0;
  bool too_long = false;  // longer than kDicLongestWord: not hyphenated
  unsigned char values[kDicLongestWord];
  // The match that put a change at a gap (its level in change_level), -1
  // for none.
  std::int32_t change_match[kDicLongestWord];
  std::uint8_t change_level[kDicLongestWord];
  std::int16_t change_position[kDicLongestWord];  // libhyphen's pos
  std::int16_t change_cut[kDicLongestWord];       // and its cut
};

// One pattern applied to a word by one level: where it ends (the byte
// offset of its last letter in the word with the dots, "." first) and which
// match it was.
struct DicApplied {
  std::uint32_t end;
  std::uint32_t match;
};

// One run of a level over a part of the word, for trace: the part, the
// patterns applied (their ends in the part with its dots, "." first), and
// the minimums that cut its hyphens then.
// The level of a pass that only applies the minimums of a part that the
// compound level broke, once its parts are hyphenated.
constexpr std::uint8_t kDicMinimumsPass = 2;

struct DicPass {
  std::uint8_t level;  // 0, 1 or kDicMinimumsPass
  std::uint8_t depth;  // how many compound breaks the part lies within
  std::uint32_t from, to;
  std::uint32_t first_applied, applied_count;  // in DicTrace::applied
  int left, right;                             // the minimums applied
  std::uint32_t first_cut, cut_count;          // gaps whose hyphen they took, in DicTrace::cut
};

// How a word was hyphenated, pass by pass.  Its vectors keep their room
// from word to word.
struct DicTrace {
  std::vector<DicPass> passes;
  std::vector<DicApplied> applied;
  std::vector<std::uint32_t> cut;
  std::vector<std::uint32_t> no_hyphen_cut;  // gaps NOHYPHEN took
};

// Hyphenates word into hyphens, as hnj_hyphen_hyphenate3 does; with trace,
// records each pass there.
void dic_hyphenate(const DicFile& file, std::string_view word, const DicMinimums& minimums,
                   DicHyphens& hyphens, DicTrace* trace = nullptr);

// The change at gap, if the gap holds a hyphen with one.
bool dic_change_at(const DicFile& file, const DicHyphens& hyphens, std::size_t gap,
                   DicChange& change);

// Lays word out as libhyphen's callers do from its hyphens: a hyphen at
// each odd gap, the change made where one stands (its "=" the hyphen).
// Calls out.text(bytes) for each run of the word's bytes (or a change's)
// and out.hyphen() at each hyphen.
template <typename Out>
void dic_lay_out(const DicFile& file, std::string_view word, const DicHyphens& hyphens, Out&& out) {
  std::size_t from = 0;  // the first byte not yet handed on
  for (std::size_t i = 0; i < word.size(); i++) {
    if (((hyphens.values[i] - '0') & 1) == 0)
      continue;
    DicChange change;
    if (!dic_change_at(file, hyphens, i, change)) {
      out.text(word.substr(from, i + 1 - from));
      out.hyphen();
      from = i + 1;
      continue;
    }
    std::size_t start = change.start < from ? from : change.start;
    out.text(word.substr(from, start - from));
    std::string_view text = change.text;
    for (std::size_t equals = text.find('='); equals != std::string_view::npos;
         equals = text.find('=')) {
      out.text(text.substr(0, equals));
      out.hyphen();
      text = text.substr(equals + 1);
    }
    out.text(text);
    std::size_t next = change.start + change.cut;
    from = next > i + 1 ? (next < word.size() ? next : word.size()) : i + 1;
    i = from - 1;
  }
  out.text(word.substr(from));
}

// Runs one level's automaton over bytes (the word with its dots, digits
// already dots) and calls found for each pattern applied, in order.
template <typename Found>
void dic_walk(const DicLevel& level, std::string_view bytes, Found&& found) {
  std::int32_t state = 0;
  for (std::size_t i = 0; i < bytes.size(); i++) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    for (;;) {
      if (state < 0) {
        state = 0;
        break;
      }
      const DicState& here = level.states[static_cast<std::size_t>(state)];
      const DicTransition* first = level.transitions.data() + here.first_transition;
      const DicTransition* last = first + here.transition_count;
      const DicTransition* it = first;
      while (it != last && it->byte < byte)
        it++;
      if (it != last && it->byte == byte) {
        state = static_cast<std::int32_t>(it->target);
        const DicState& reached = level.states[it->target];
        if (reached.match >= 0) {
          found(
              DicApplied{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(reached.match)});
        }
        break;
      }
      state = here.fallback;
    }
  }
}

}  // namespace libhyphen_rules
