// libhyphen's hyphenation of a word, level by level.
#include "libhyphen_rules/dic_hyphenate.h"

#include <algorithm>
#include <cstring>

namespace libhyphen_rules {

namespace {

// The word with its dots, and one level's values over it; static for
// their size (the program hyphenates one word at a time).  A gap holds the
// text of the last match with a change that made it odd; each change is
// kept by the byte it starts at (in work's gaps, the gap in front of it),
// with the gap it stands at and its length, until the level is done.
struct LevelWork {
  char dotted[kDicLongestWord + 2];
  unsigned char values[kDicLongestWord + 3];  // values[g + 1]: the gap behind dotted[g]
  std::int32_t change[kDicLongestWord + 3];   // the match whose text the gap holds
  std::int16_t position[kDicLongestWord + 3];
  std::int16_t cut[kDicLongestWord + 3];
  std::int32_t start_gap[kDicLongestWord + 3];  // by its start: the change's gap, or -1
  std::int16_t start_cut[kDicLongestWord + 3];
  bool placed[kDicLongestWord + 3];
  bool changes = false;  // whether a match with a change was applied (start_gap is set)
};
LevelWork work;

// Applies a match with a change (number index, its first value at the gap
// behind dotted[offset]) to work, over a part of length bytes.  Each gap
// it makes odd takes its text; of the gaps from the one in front of the
// change's first letter to the one behind its last, the last it makes odd
// is where the change that starts there stands now.  A match that makes
// none of them odd still gives such a change its length.
void apply_change_match(const DicMatch& match, std::int32_t index, std::ptrdiff_t offset,
                        const char* digits, std::size_t length) {
  if (!work.changes) {
    std::fill(work.start_gap, work.start_gap + length + 3, -1);
    work.changes = true;
  }
  std::ptrdiff_t start = offset + 1 + match.change_start;
  std::ptrdiff_t last = -1;
  for (std::size_t k = 0; k < match.digits_length; k++) {
    std::ptrdiff_t gap = offset + static_cast<std::ptrdiff_t>(k);
    auto value = static_cast<unsigned char>(digits[k]);
    if (gap < -1 || work.values[gap + 1] >= value)
      continue;
    work.values[gap + 1] = value;
    if (((value - '0') & 1) == 0)
      continue;
    work.change[gap + 1] = index;
    int position = static_cast<int>(k) - match.change_start;
    if (position >= 0 && position <= match.change_cut)
      last = gap + 1;
  }
  if (start < 0 || start >= static_cast<std::ptrdiff_t>(length) + 3)
    return;
  auto at = static_cast<std::size_t>(start);
  if (last >= 0)
    work.start_gap[at] = static_cast<std::int32_t>(last);
  if (work.start_gap[at] >= 0)
    work.start_cut[at] = match.change_cut;
}

// Places the changes kept by their starts at their gaps, from the first
// start on: one change stands for its letters, so a change that starts
// among the letters of one placed before it is not placed, nor one at a
// gap that holds no text (a pattern without a change made it odd since).
void place_changes(std::size_t length) {
  if (!work.changes)
    return;
  std::fill(work.placed, work.placed + length + 3, false);
  std::ptrdiff_t covered = 0;  // behind the letters of the changes placed
  for (std::size_t start = 0; start < length + 3; start++) {
    std::int32_t gap = work.start_gap[start];
    if (gap < 0 || work.change[gap] < 0 || static_cast<std::ptrdiff_t>(start) < covered)
      continue;
    work.position[gap] = static_cast<std::int16_t>(gap - static_cast<std::int32_t>(start));
    work.cut[gap] = work.start_cut[start];
    work.placed[gap] = true;
    covered = std::max<std::ptrdiff_t>(
        covered, static_cast<std::ptrdiff_t>(start) + std::max<int>(work.start_cut[start], 0));
  }
  // Only a gap where a change was placed keeps its text.
  for (std::size_t at = 0; at < length + 3; at++) {
    if (!work.placed[at])
      work.change[at] = -1;
  }
}

// Runs level over word[from, to), leaving each gap's value behind a byte
// of it in hyphens.values[from ...] and the changes beside them.
void match_level(const DicLevel& level, std::uint8_t level_number, std::string_view word,
                 std::size_t from, std::size_t to, DicHyphens& hyphens, DicTrace* trace) {
  std::size_t length = to - from;
  work.dotted[0] = '.';
  for (std::size_t i = 0; i < length; i++) {
    char c = word[from + i];
    work.dotted[i + 1] = c >= '0' && c <= '9' ? '.' : c;
  }
  work.dotted[length + 1] = '.';
  std::memset(work.values, '0', length + 3);
  std::fill(work.change, work.change + length + 3, -1);
  work.changes = false;
  dic_walk(level, std::string_view(work.dotted, length + 2), [&](DicApplied applied) {
    if (trace != nullptr)
      trace->applied.push_back(applied);
    const DicMatch& match = level.matches[applied.match];
    // The match's last value is the gap behind its last letter.
    std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(applied.end) + 1 -
                            static_cast<std::ptrdiff_t>(match.digits_length);
    const char* digits = level.digits.data() + match.digits_offset;
    if (match.replacement < 0) {
      // An odd value without a change takes the gap's change away.
      for (std::size_t k = 0; k < match.digits_length; k++) {
        std::ptrdiff_t gap = offset + static_cast<std::ptrdiff_t>(k);  // behind dotted[gap]
        auto value = static_cast<unsigned char>(digits[k]);
        if (gap < -1 || work.values[gap + 1] >= value)
          continue;
        work.values[gap + 1] = value;
        if (((value - '0') & 1) != 0)
          work.change[gap + 1] = -1;
      }
      return;
    }
    apply_change_match(match, static_cast<std::int32_t>(applied.match), offset, digits, length);
  });
  place_changes(length);
  // The gap behind word byte i is the one behind dotted[i + 1].
  for (std::size_t i = 0; i < length; i++) {
    hyphens.values[from + i] = work.values[i + 2];
    hyphens.change_match[from + i] = work.change[i + 2];
    hyphens.change_level[from + i] = level_number;
    hyphens.change_position[from + i] = work.position[i + 2];
    hyphens.change_cut[from + i] = work.cut[i + 2];
  }
}

bool continuation(const DicFile& file, char c) {
  return file.utf8 && (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool digit(char c) {
  return c >= '0' && c <= '9';
}

// Takes the hyphens away from word[from, to) that have fewer than left
// characters before them or fewer than right after them.  The digits at
// either end of the whole word (with whole), which match as the word's
// dots, are outside it: no hyphen stands among them, and they count for
// neither minimum; in a part they are letters like any other.
void cut_minimums(const DicFile& file, std::string_view word, std::size_t from, std::size_t to,
                  int left, int right, bool whole, bool left_short, DicHyphens& hyphens,
                  DicTrace* trace) {
  // A hyphen taken away is told to trace.
  auto take = [&](std::size_t gap) {
    if (trace != nullptr && ((hyphens.values[gap] - '0') & 1) != 0)
      trace->cut.push_back(static_cast<std::uint32_t>(gap));
    hyphens.values[gap] = '0';
  };
  std::size_t first = from;
  while (whole && first < to && digit(word[first]))
    first++;
  std::size_t end = to;  // behind the last byte that is no digit
  while (whole && end > first && digit(word[end - 1]))
    end--;
  for (std::size_t i = from; i < first; i++)
    take(i);
  // A hyphen with a change stays when the word as changed has the room:
  // the characters in front of the change and those of its text before
  // its "=" (behind it, for right).
  auto characters = [&](std::string_view text) {
    int n = 0;
    for (char c : text)
      n += continuation(file, c) ? 0 : 1;
    return n;
  };
  auto changed_room = [&](std::size_t gap, bool on_left) {
    if (((hyphens.values[gap] - '0') & 1) == 0 || hyphens.change_match[gap] < 0)
      return -1;
    const DicLevel& level = file.levels[hyphens.change_level[gap]];
    const DicMatch& match = level.matches[static_cast<std::size_t>(hyphens.change_match[gap])];
    // The room counts the digits at the ends too.
    std::ptrdiff_t start = static_cast<std::ptrdiff_t>(gap) + 1 - hyphens.change_position[gap];
    if (start < static_cast<std::ptrdiff_t>(from))
      start = static_cast<std::ptrdiff_t>(from);
    std::string_view text =
        std::string_view(level.texts)
            .substr(static_cast<std::size_t>(match.replacement), match.replacement_length);
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
      return -1;
    if (on_left) {
      return characters(word.substr(from, static_cast<std::size_t>(start) - from)) +
             characters(text.substr(0, equals));
    }
    std::size_t after = static_cast<std::size_t>(start) +
                        static_cast<std::size_t>(std::max<int>(hyphens.change_cut[gap], 0));
    return characters(text.substr(equals + 1)) +
           (after < to ? characters(word.substr(after, to - after)) : 0);
  };
  int count = left_short ? -1 : 0;
  for (std::size_t i = first; i < to; i++) {
    if (!continuation(file, word[i]))
      count++;
    if (count >= left)
      break;
    if (changed_room(i, true) < left)
      take(i);
  }
  for (std::size_t i = to; i-- > end && i > 0;)
    take(i);
  // libhyphen's count from the right stops short of the first gap.  In a
  // part it takes the gap behind the last byte but one whatever the
  // minimum (in UTF-8 that may lie inside the last character).
  if (!whole && end >= from + 2)
    take(end - 2);
  count = 0;
  for (std::size_t i = end; i-- > from;) {
    if (count >= right || i == from)
      break;
    if (changed_room(i, false) < right)
      take(i);
    if (!continuation(file, word[i]))
      count++;
  }
}

}  // namespace

DicMinimums dic_file_minimums(const DicFile& file) {
  const DicLevel& level = file.levels[0];
  return {level.left, level.right, level.compound_left, level.compound_right};
}

namespace {

// Hyphenates word[from, to) with left and right as its minimums: the
// compound level breaks it, and each part between its breaks is
// hyphenated the same way again, the compound level first; a part that it
// does not break is hyphenated by the parts' level.
// Starts a pass of trace (when there is one).
void begin_pass(DicTrace* trace, std::uint8_t level, int depth, std::size_t from, std::size_t to,
                int left, int right) {
  if (trace == nullptr)
    return;
  trace->passes.push_back({level, static_cast<std::uint8_t>(depth),
                           static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to),
                           static_cast<std::uint32_t>(trace->applied.size()), 0, left, right,
                           static_cast<std::uint32_t>(trace->cut.size()), 0});
}

// Ends the pass that trace holds at index pass.
void end_pass(DicTrace* trace, std::size_t pass) {
  if (trace == nullptr)
    return;
  DicPass& done = trace->passes[pass];
  done.applied_count = static_cast<std::uint32_t>(trace->applied.size()) - done.first_applied;
  done.cut_count = static_cast<std::uint32_t>(trace->cut.size()) - done.first_cut;
}

void hyphenate_part(const DicFile& file, std::string_view word, std::size_t from, std::size_t to,
                    int left, int right, bool left_short, const DicMinimums& minimums,
                    DicHyphens& hyphens, int depth, DicTrace* trace) {
  std::size_t pass = trace != nullptr ? trace->passes.size() : 0;
  // A part keeps at least 2 letters on the right, as trace shows it.
  int shown_right = depth > 0 ? std::max(right, 2) : right;
  begin_pass(trace, 0, depth, from, to, left, shown_right);
  match_level(file.levels[0], 0, word, from, to, hyphens, trace);
  std::size_t breaks = 0;
  for (std::size_t i = from; i + 1 < to; i++)
    breaks += ((hyphens.values[i] - '0') & 1) != 0 ? 1 : 0;
  if (breaks == 0) {
    end_pass(trace, pass);
    pass = trace != nullptr ? trace->passes.size() : 0;
    begin_pass(trace, 1, depth, from, to, left, shown_right);
    match_level(file.levels[1], 1, word, from, to, hyphens, trace);
    cut_minimums(file, word, from, to, left, right, depth == 0, left_short, hyphens, trace);
    end_pass(trace, pass);
    return;
  }
  end_pass(trace, pass);
  // The breaks stand; each part between them is hyphenated on its own,
  // from the first: a part writes only its own gaps, the last of them its
  // break, which is put back.
  std::size_t part_start = from;
  std::size_t previous_length = 0;  // of the part before, in bytes
  while (part_start < to) {
    std::size_t end = part_start;  // the part's last byte
    while (end + 1 < to && ((hyphens.values[end] - '0') & 1) == 0)
      end++;
    bool at_break = end + 1 < to;
    unsigned char value = hyphens.values[end];
    std::int32_t change = hyphens.change_match[end];
    std::uint8_t level = hyphens.change_level[end];
    std::int16_t position = hyphens.change_position[end];
    std::int16_t cut = hyphens.change_cut[end];
    int part_left = part_start == from ? left : minimums.compound_left;
    // libhyphen counts one character less in front of a part's hyphens
    // when the part starts with a digit and the part before it has three
    // bytes or more (not in the room a change leaves).
    bool part_short =
        part_start == from ? left_short : digit(word[part_start]) && previous_length >= 3;
    int part_right = at_break ? minimums.compound_right : right;
    hyphenate_part(file, word, part_start, end + 1, part_left, part_right, part_short, minimums,
                   hyphens, depth + 1, trace);
    if (at_break) {
      hyphens.values[end] = value;
      hyphens.change_match[end] = change;
      hyphens.change_level[end] = level;
      hyphens.change_position[end] = position;
      hyphens.change_cut[end] = cut;
    }
    previous_length = end + 1 - part_start;
    part_start = end + 1;
  }
  // The whole word's minimums cut the breaks too; of a part's within it,
  // only the gap in front of its last byte goes, as in a part unbroken.
  if (trace != nullptr) {
    pass = trace->passes.size();
    begin_pass(trace, kDicMinimumsPass, depth, from, to, depth == 0 ? left : 0, shown_right);
  }
  bool whole = depth == 0;
  cut_minimums(file, word, from, to, whole ? left : 0, whole ? right : 0, whole, false, hyphens,
               trace);
  end_pass(trace, pass);
}

}  // namespace

void dic_hyphenate(const DicFile& file, std::string_view word, const DicMinimums& minimums,
                   DicHyphens& hyphens, DicTrace* trace) {
  if (trace != nullptr) {
    trace->passes.clear();
    trace->applied.clear();
    trace->cut.clear();
    trace->no_hyphen_cut.clear();
  }
  hyphens.length = word.size();
  hyphens.too_long = word.size() > kDicLongestWord;
  if (hyphens.too_long) {
    hyphens.length = 0;
    return;
  }
  // A minimum given smaller than the file's own is the file's.
  const DicLevel& first = file.levels[0];
  DicMinimums larger = {std::max(minimums.left, first.left), std::max(minimums.right, first.right),
                        std::max(minimums.compound_left, first.compound_left),
                        std::max(minimums.compound_right, first.compound_right)};
  int left = larger.left > 0 ? larger.left : 2;
  int right = larger.right > 0 ? larger.right : 2;
  hyphenate_part(file, word, 0, word.size(), left, right, false, larger, hyphens, 0, trace);
  // Never a hyphen behind the word.
  if (!word.empty())
    hyphens.values[word.size() - 1] = '0';
  // NOHYPHEN: no hyphen in front of or behind each of the texts.
  for (const std::string& text : file.levels[0].no_hyphen) {
    if (text.empty())
      continue;
    for (std::size_t at = word.find(text); at != std::string_view::npos;
         at = word.find(text, at + 1)) {
      for (std::size_t gap : {at - 1, at + text.size() - 1}) {
        if (gap >= word.size())
          continue;
        if (trace != nullptr && ((hyphens.values[gap] - '0') & 1) != 0)
          trace->no_hyphen_cut.push_back(static_cast<std::uint32_t>(gap));
        hyphens.values[gap] = '0';
      }
    }
  }
}

bool dic_change_at(const DicFile& file, const DicHyphens& hyphens, std::size_t gap,
                   DicChange& change) {
  if (((hyphens.values[gap] - '0') & 1) == 0 || hyphens.change_match[gap] < 0)
    return false;
  const DicLevel& level = file.levels[hyphens.change_level[gap]];
  const DicMatch& match = level.matches[static_cast<std::size_t>(hyphens.change_match[gap])];
  std::ptrdiff_t start = static_cast<std::ptrdiff_t>(gap) + 1 - hyphens.change_position[gap];
  change.start = static_cast<std::uint32_t>(std::max<std::ptrdiff_t>(start, 0));
  change.cut = static_cast<std::uint32_t>(std::max<int>(hyphens.change_cut[gap], 0));
  change.text = std::string_view(level.texts)
                    .substr(static_cast<std::size_t>(match.replacement), match.replacement_length);
  return true;
}

}  // namespace libhyphen_rules
