// Pruning: each word's gaps that the minimums leave, with the digits that
// reach each, then pattern after pattern taken away where every such gap
// keeps its parity.
#include "tuning/prune.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>

#include "tex_rules/unicode.h"

namespace tuning {

using namespace tex_rules;

namespace {

// The digits of one pattern: pruned's digits first_raise to first_raise +
// raise_count - 1.
struct PatternDigits {
  std::uint32_t first_raise;
  std::uint32_t raise_count;
};

PatternDigits digits_of(const PrunedPatterns& pruned, std::uint32_t p) {
  return {pruned.first_digit[p], pruned.first_digit[p + 1] - pruned.first_digit[p]};
}

void read_digits(const TexPatternSet& set, PrunedPatterns& pruned);
void keep_letters(const TexPatternSet& set, PrunedPatterns& pruned);

// The gaps that ask something of the patterns, and the digits that reach
// each: gap g's digits, as indexes of raises, are digits[first[g]] to
// digits[first[g + 1] - 1]; it must stay odd when odd[g].  And the other
// way round, the gaps each raise reaches.
struct GapTable {
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> digits;
  std::vector<bool> odd;
  std::vector<std::uint32_t> first_gap;  // by raise
  std::vector<std::uint32_t> gaps;
  // The highest digit at each gap as the values stand: a digit lowered
  // below it changes nothing there.
  std::vector<std::uint8_t> top;
};

void build_gaps(const TexPatternSet& set, const PrunedPatterns& pruned,
                std::span<const std::string_view> words, TexMinimums minimums, GapTable& table);
bool keeps_parity(const GapTable& table, const std::vector<std::uint8_t>& values,
                  std::uint32_t first_raise, std::uint32_t raise_count, const std::uint8_t* before);
void note_tops(GapTable& table, const std::vector<std::uint8_t>& values, std::uint32_t raise);
bool try_values(GapTable& table, std::vector<std::uint8_t>& values, std::uint32_t first_raise,
                std::uint32_t raise_count, const std::uint8_t* trial);

// The most digits lowered to mend the gaps a pattern taken away leaves
// wrong.
constexpr unsigned kMendings = 3;

constexpr std::uint32_t kNoGap = 0xFFFFFFFFU;

// The most gaps a pattern mended reaches: one that reaches more is
// seldom stood in for, and would cost the most to try.
constexpr std::size_t kMendedReach = 64;

// A digit's value before a change.
struct RaiseValue {
  std::uint32_t raise;
  std::uint8_t value;
};

// The changes of one attempt: to undo it, and the raises whose gaps are to
// be right.
struct Mender {
  const GapTable& table;
  const PrunedPatterns& pruned;
  const std::vector<std::uint32_t>& pattern_of;  // by raise
  std::vector<std::uint8_t>& values;
  std::vector<RaiseValue> undo;
  std::vector<std::uint32_t> changed;
};

int patterns_gained(const Mender& mender);

bool gap_right(const GapTable& table, const std::vector<std::uint8_t>& values, std::uint32_t g);
bool mend(Mender& mender, unsigned depth);

}  // namespace

void prune_patterns(const TexPatternSet& set, std::span<const std::string_view> words,
                    TexMinimums minimums, PrunedPatterns& pruned) {
  read_digits(set, pruned);
  GapTable table;
  build_gaps(set, pruned, words, minimums, table);
  const std::size_t patterns = tex_pattern_count(set);
  pruned.values.resize(pruned.original.size());
  for (std::size_t r = 0; r < pruned.original.size(); r++)
    pruned.values[r] = pruned.original[r];
  // The patterns that reach the most gaps are tried first: taken away, they
  // free the most digits of others, which then go the more easily.
  std::vector<std::uint32_t> order(patterns);
  std::iota(order.begin(), order.end(), 0U);
  std::vector<std::size_t> reach(patterns, 0);
  for (std::size_t p = 0; p < patterns; p++) {
    const PatternDigits pattern = digits_of(pruned, p);
    for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count; r++)
      reach[p] += table.first_gap[r + 1] - table.first_gap[r];
  }
  std::stable_sort(order.begin(), order.end(),
                   [&reach](std::uint32_t a, std::uint32_t b) { return reach[a] > reach[b]; });
  std::vector<std::uint8_t> trial(kTexWordLetters + 2, 0);
  // Whole patterns first, then single digits, again and again while
  // anything goes: a change can free another.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::uint32_t p : order) {
      const PatternDigits pattern = digits_of(pruned, p);
      bool any = false;
      for (std::uint32_t i = 0; i < pattern.raise_count; i++)
        any = any || pruned.values[pattern.first_raise + i] != 0;
      if (!any)
        continue;
      std::fill(trial.begin(), trial.begin() + pattern.raise_count, 0);
      if (try_values(table, pruned.values, pattern.first_raise, pattern.raise_count, trial.data()))
        changed = true;
    }
    for (std::uint32_t p : order) {
      const PatternDigits pattern = digits_of(pruned, p);
      for (std::uint32_t i = 0; i < pattern.raise_count; i++) {
        std::uint32_t r = pattern.first_raise + i;
        // A digit is dropped, not lowered to another: a lower one can only
        // make others needed where it loses.
        const std::uint8_t dropped = 0;
        if (pruned.values[r] != 0 && try_values(table, pruned.values, r, 1, &dropped))
          changed = true;
      }
    }
  }
  // Then each pattern taken away with the gaps that go wrong mended by
  // lowering a few other digits: that may cost no pattern, and can free
  // others.
  std::vector<std::uint32_t> pattern_of(pruned.original.size(), 0);
  for (std::uint32_t p = 0; p < patterns; p++) {
    const PatternDigits pattern = digits_of(pruned, p);
    for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count; r++)
      pattern_of[r] = p;
  }
  Mender mender{table, pruned, pattern_of, pruned.values, {}, {}};
  for (bool gained = true; gained;) {
    gained = false;
    for (std::uint32_t p : order) {
      const PatternDigits pattern = digits_of(pruned, p);
      bool any = false;
      for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count;
           r++)
        any = any || pruned.values[r] != 0;
      if (!any || reach[p] > kMendedReach)
        continue;
      mender.undo.clear();
      mender.changed.clear();
      for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count;
           r++) {
        mender.undo.push_back({r, pruned.values[r]});
        mender.changed.push_back(r);
        pruned.values[r] = 0;
      }
      if (mend(mender, kMendings)) {
        for (std::uint32_t r : mender.changed)
          note_tops(table, pruned.values, r);
        gained = true;
        continue;
      }
      for (std::size_t k = mender.undo.size(); k > 0; k--)
        pruned.values[mender.undo[k - 1].raise] = mender.undo[k - 1].value;
    }
  }
  pruned.kept.assign(patterns, false);
  for (std::size_t p = 0; p < patterns; p++) {
    const PatternDigits pattern = digits_of(pruned, static_cast<std::uint32_t>(p));
    for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count; r++)
      pruned.kept[p] = pruned.kept[p] || pruned.values[r] != 0;
  }
  keep_letters(set, pruned);
  pruned.kept_count = 0;
  pruned.lowered = 0;
  for (std::size_t p = 0; p < patterns; p++) {
    const PatternDigits pattern = digits_of(pruned, p);
    for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count;
         r++) {
      if (pruned.values[r] != 0)
        pruned.kept[p] = true;
    }
    if (!pruned.kept[p])
      continue;
    pruned.kept_count++;
    for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count;
         r++) {
      if (pruned.values[r] != pruned.original[r])
        pruned.lowered++;
    }
  }
}

std::string pruned_pattern_text(const TexPatternSet& set, std::uint32_t p,
                                const PrunedPatterns& pruned) {
  const PatternDigits pattern = digits_of(pruned, p);
  std::string_view text = tex_pattern_text(set, p).text;
  std::string out;
  // A digit stands at the gap in front of the characters it follows: its
  // offset is the count of characters before it.
  std::uint32_t characters = 0;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= '0' && byte <= '9') {
      for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count;
           r++) {
        if (pruned.offsets[r] == characters && pruned.values[r] != 0)
          out += static_cast<char>('0' + pruned.values[r]);
      }
      continue;
    }
    if ((byte & 0xC0) != 0x80)
      characters++;
    out += c;
  }
  return out;
}

std::size_t first_different_word(const TexPatternSet& one, const TexPatternSet& other,
                                 std::span<const std::string_view> words, TexMinimums minimums) {
  auto first = std::make_unique<TexHyphens>();
  auto second = std::make_unique<TexHyphens>();
  for (std::size_t w = 0; w < words.size(); w++) {
    tex_hyphenate(one, words[w], minimums, *first);
    tex_hyphenate(other, words[w], minimums, *second);
    if (first->status != second->status || first->count != second->count ||
        !std::equal(first->offsets, first->offsets + first->count, second->offsets))
      return w;
  }
  return words.size();
}

namespace {

// Reads the digits of each pattern of set from its text: a digit stands at
// the gap in front of the characters it follows, its offset the count of
// characters before it.
void read_digits(const TexPatternSet& set, PrunedPatterns& pruned) {
  std::size_t patterns = tex_pattern_count(set);
  pruned.first_digit.assign(1, 0);
  pruned.offsets.clear();
  pruned.original.clear();
  for (std::uint32_t p = 0; p < patterns; p++) {
    std::uint32_t characters = 0;
    for (char c : tex_pattern_text(set, p).text) {
      auto byte = static_cast<unsigned char>(c);
      if (byte >= '1' && byte <= '9') {
        pruned.offsets.push_back(static_cast<std::uint8_t>(characters));
        pruned.original.push_back(static_cast<std::uint8_t>(byte - '0'));
      } else if (byte != '0' && (byte & 0xC0) != 0x80) {
        characters++;
      }
    }
    pruned.first_digit.push_back(static_cast<std::uint32_t>(pruned.original.size()));
  }
}

// The characters of text beside digits and ".", that no Unicode letter or
// mark is: each a letter only as the patterns or exceptions hold it.
void add_own_letters(std::string_view text, std::set<std::uint32_t>& letters) {
  for (std::size_t at = 0; at < text.size();) {
    auto byte = static_cast<unsigned char>(text[at]);
    int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    std::uint32_t point = length == 1 ? byte : byte & (0x3FU >> (length - 1));
    for (int k = 1; k < length && at + static_cast<std::size_t>(k) < text.size(); k++)
      point = point << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3FU);
    at += static_cast<std::size_t>(length);
    if ((point >= '0' && point <= '9') || point == '.' || unicode_is_letter_or_mark(point))
      continue;
    letters.insert(point);
  }
}

// Keeps, without its digits, a pattern taken away that alone held a
// character no Unicode letter is: else that character would be no letter,
// and the words that hold it would be cut there.
void keep_letters(const TexPatternSet& set, PrunedPatterns& pruned) {
  std::set<std::uint32_t> held;
  for (std::uint32_t p = 0; p < pruned.kept.size(); p++) {
    if (pruned.kept[p])
      add_own_letters(tex_pattern_text(set, p).text, held);
  }
  for (std::uint32_t e = 0; e < tex_exception_count(set); e++)
    add_own_letters(tex_exception_text(set, e).text, held);
  for (std::uint32_t p = 0; p < pruned.kept.size(); p++) {
    if (pruned.kept[p])
      continue;
    std::set<std::uint32_t> own;
    add_own_letters(tex_pattern_text(set, p).text, own);
    if (std::includes(held.begin(), held.end(), own.begin(), own.end()))
      continue;
    pruned.kept[p] = true;
    held.insert(own.begin(), own.end());
  }
}

// Traces every word and notes each gap the minimums leave that a digit
// reaches, with the digits that reach it.
void build_gaps(const TexPatternSet& set, const PrunedPatterns& pruned,
                std::span<const std::string_view> words, TexMinimums minimums, GapTable& table) {
  auto trace = std::make_unique<TexTrace>();
  table.first.assign(1, 0);
  std::vector<std::uint32_t> at_gap[kTexWordLetters + 1];
  for (std::string_view word : words) {
    tex_trace(set, word, minimums, *trace);
    int n = trace->letters;
    if (trace->status != TexWordStatus::hyphenated || trace->exception >= 0 ||
        n < minimums.left + minimums.right)
      continue;
    for (int j = 0; j <= n; j++)
      at_gap[j].clear();
    for (std::size_t o = 0; o < trace->occurrence_count; o++) {
      const TexOccurrence& occurrence = trace->occurrences[o];
      const PatternDigits pattern = digits_of(pruned, occurrence.pattern);
      for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count;
           r++) {
        int j = occurrence.start + pruned.offsets[r] - 1;
        if (j >= minimums.left && j <= n - minimums.right)
          at_gap[j].push_back(r);
      }
    }
    for (int j = minimums.left; j <= n - minimums.right; j++) {
      if (at_gap[j].empty())
        continue;
      table.digits.insert(table.digits.end(), at_gap[j].begin(), at_gap[j].end());
      table.first.push_back(static_cast<std::uint32_t>(table.digits.size()));
      table.odd.push_back((trace->values[j] & 1U) != 0);
      table.top.push_back(trace->values[j]);
    }
  }
  // The gaps of each raise, counted, then laid out.
  table.first_gap.assign(pruned.original.size() + 1, 0);
  for (std::uint32_t r : table.digits)
    table.first_gap[r + 1]++;
  for (std::size_t r = 0; r < pruned.original.size(); r++)
    table.first_gap[r + 1] += table.first_gap[r];
  table.gaps.resize(table.digits.size());
  std::vector<std::uint32_t> next(table.first_gap.begin(), table.first_gap.end() - 1);
  for (std::size_t g = 0; g + 1 < table.first.size(); g++) {
    for (std::uint32_t d = table.first[g]; d < table.first[g + 1]; d++)
      table.gaps[next[table.digits[d]]++] = static_cast<std::uint32_t>(g);
  }
}

// Whether every gap that the raises first_raise to first_raise +
// raise_count - 1 reach keeps its parity with values.
bool keeps_parity(const GapTable& table, const std::vector<std::uint8_t>& values,
                  std::uint32_t first_raise, std::uint32_t raise_count,
                  const std::uint8_t* before) {
  for (std::uint32_t r = first_raise; r < first_raise + raise_count; r++) {
    for (std::uint32_t k = table.first_gap[r]; k < table.first_gap[r + 1]; k++) {
      std::uint32_t g = table.gaps[k];
      if (before[r - first_raise] < table.top[g])
        continue;
      std::uint8_t highest = 0;
      for (std::uint32_t d = table.first[g]; d < table.first[g + 1]; d++)
        highest = std::max(highest, values[table.digits[d]]);
      if (((highest & 1U) != 0) != table.odd[g])
        return false;
    }
  }
  return true;
}

// Notes the highest digit anew at each gap that raise reaches.
void note_tops(GapTable& table, const std::vector<std::uint8_t>& values, std::uint32_t raise) {
  for (std::uint32_t k = table.first_gap[raise]; k < table.first_gap[raise + 1]; k++) {
    std::uint32_t g = table.gaps[k];
    std::uint8_t highest = 0;
    for (std::uint32_t d = table.first[g]; d < table.first[g + 1]; d++)
      highest = std::max(highest, values[table.digits[d]]);
    table.top[g] = highest;
  }
}

// Whether gap g has the parity it must keep.
bool gap_right(const GapTable& table, const std::vector<std::uint8_t>& values, std::uint32_t g) {
  std::uint8_t highest = 0;
  for (std::uint32_t d = table.first[g]; d < table.first[g + 1]; d++)
    highest = std::max(highest, values[table.digits[d]]);
  return ((highest & 1U) != 0) == table.odd[g];
}

// Makes every gap that the changed raises reach right again by lowering at
// most depth more digits, each at a gap still wrong; true when it did,
// else with every change of its own undone.
bool mend(Mender& mender, unsigned depth) {
  const GapTable& table = mender.table;
  std::uint32_t wrong = kNoGap;
  for (std::size_t c = 0; c < mender.changed.size() && wrong == kNoGap; c++) {
    std::uint32_t r = mender.changed[c];
    for (std::uint32_t k = table.first_gap[r]; k < table.first_gap[r + 1]; k++) {
      if (!gap_right(table, mender.values, table.gaps[k])) {
        wrong = table.gaps[k];
        break;
      }
    }
  }
  if (wrong == kNoGap)
    return patterns_gained(mender) > 0;
  if (depth == 0)
    return false;
  for (std::uint32_t d = table.first[wrong]; d < table.first[wrong + 1]; d++) {
    std::uint32_t r = table.digits[d];
    std::uint8_t before = mender.values[r];
    // Lower, or back up to what the pattern had, if that is needed.
    std::uint8_t highest = mender.pruned.original[r];
    for (std::uint8_t lower = 0; lower <= highest; lower++) {
      if (lower == before)
        continue;
      mender.values[r] = lower;
      if (!gap_right(table, mender.values, wrong))
        continue;
      mender.undo.push_back({r, before});
      mender.changed.push_back(r);
      if (mend(mender, depth - 1))
        return true;
      mender.changed.pop_back();
      mender.undo.pop_back();
    }
    mender.values[r] = before;
  }
  return false;
}

// The patterns that the changes of mender took away, less those they
// brought back.
int patterns_gained(const Mender& mender) {
  const PrunedPatterns& pruned = mender.pruned;
  int gained = 0;
  for (std::size_t u = 0; u < mender.undo.size(); u++) {
    std::uint32_t p = mender.pattern_of[mender.undo[u].raise];
    bool first = true;
    for (std::size_t earlier = 0; earlier < u; earlier++)
      first = first && mender.pattern_of[mender.undo[earlier].raise] != p;
    if (!first)
      continue;
    const PatternDigits pattern = digits_of(pruned, p);
    bool had = false;
    bool has = false;
    for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count;
         r++) {
      std::uint8_t old = mender.values[r];
      for (const RaiseValue& change : mender.undo) {
        if (change.raise == r) {
          old = change.value;
          break;
        }
      }
      had = had || old != 0;
      has = has || mender.values[r] != 0;
    }
    gained += had && !has ? 1 : !had && has ? -1 : 0;
  }
  return gained;
}

// Gives the raises the trial values when every gap they reach keeps its
// parity with them; else leaves them.  True when they were given.
bool try_values(GapTable& table, std::vector<std::uint8_t>& values, std::uint32_t first_raise,
                std::uint32_t raise_count, const std::uint8_t* trial) {
  std::uint8_t before[kTexWordLetters + 2];
  for (std::uint32_t i = 0; i < raise_count; i++) {
    before[i] = values[first_raise + i];
    values[first_raise + i] = trial[i];
  }
  if (keeps_parity(table, values, first_raise, raise_count, before)) {
    for (std::uint32_t r = first_raise; r < first_raise + raise_count; r++)
      note_tops(table, values, r);
    return true;
  }
  for (std::uint32_t i = 0; i < raise_count; i++)
    values[first_raise + i] = before[i];
  return false;
}

}  // namespace

}  // namespace tuning
