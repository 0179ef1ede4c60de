// Pruning: each word's gaps that the minimums leave, with the digits that
// reach each, then pattern after pattern taken away where every such gap
// keeps its parity.  The patterns cut shorter by a character are there from
// the start with no digit, each to be taken up where it lets others go.
#include "tuning/prune.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <set>

#include "tex_rules/unicode.h"

namespace tuning {

using namespace tex_rules;

namespace {

// The digits of the patterns as pruning goes: the value of each digit (0
// for one dropped), and whether each pattern keeps a digit.
struct DigitValues {
  // Each pattern's digits, as its text has them: pattern p's are those
  // from first_digit[p] to first_digit[p + 1] - 1, each at its offset (the
  // characters in front of it) with its value as given.
  std::vector<std::uint32_t> first_digit;
  std::vector<std::uint8_t> offsets;
  std::vector<std::uint8_t> original;
  std::vector<std::uint8_t> values;
  std::vector<bool> kept;
};

// The digits of one pattern: pruned's digits first_raise to first_raise +
// raise_count - 1.
struct PatternDigits {
  std::uint32_t first_raise;
  std::uint32_t raise_count;
};

PatternDigits digits_of(const DigitValues& pruned, std::uint32_t p) {
  return {pruned.first_digit[p], pruned.first_digit[p + 1] - pruned.first_digit[p]};
}

void read_digits(const TexPatternSet& set, DigitValues& pruned);
void keep_letters(const TexPatternSet& set, DigitValues& pruned);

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

void build_gaps(const TexPatternSet& set, const TexPatternSet& candidates,
                const DigitValues& pruned, std::span<const std::string_view> words,
                TexMinimums minimums, GapTable& table);
bool keeps_parity(const GapTable& table, const std::vector<std::uint8_t>& values,
                  std::uint32_t first_raise, std::uint32_t raise_count, const std::uint8_t* before);
void note_tops(GapTable& table, const std::vector<std::uint8_t>& values, std::uint32_t raise);
bool try_values(GapTable& table, std::vector<std::uint8_t>& values, std::uint32_t first_raise,
                std::uint32_t raise_count, const std::uint8_t* trial);

// The most digits lowered to mend the gaps a pattern taken away leaves
// wrong.
constexpr unsigned kMendings = 3;

constexpr std::uint32_t kNoGap = 0xFFFFFFFFU;

// The most gaps a shorter pattern taken up reaches: one that reaches more
// seldom stands for others without hyphenating some word otherwise, and
// would cost the most to try.
constexpr std::size_t kShorterReach = 4096;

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
  const DigitValues& pruned;
  const std::vector<std::uint32_t>& pattern_of;  // by raise
  std::vector<std::uint8_t>& values;
  // The patterns from this one on are the shorter ones: taken up only as
  // such, never to mend.
  std::uint32_t first_shorter;
  std::vector<RaiseValue> undo;
  std::vector<std::uint32_t> changed;
};

int patterns_gained(const Mender& mender);
void undo_changes(std::vector<RaiseValue>& undo, std::size_t from,
                  std::vector<std::uint8_t>& values);

bool gap_right(const GapTable& table, const std::vector<std::uint8_t>& values, std::uint32_t g);
bool mend(Mender& mender, unsigned depth);

void take_away(GapTable& table, DigitValues& digits, const std::vector<std::uint32_t>& order,
               const std::vector<std::size_t>& reach, Mender& mender);
bool take_up_shorter(GapTable& table, DigitValues& digits,
                     const std::vector<std::uint32_t>& pattern_of, std::size_t given);
bool join_shorter_patterns(const TexPatternSet& set, std::span<const std::string_view> words,
                           TexMinimums minimums, TexPatternSet& joined);
std::string pruned_pattern_text(const TexPatternSet& set, std::uint32_t p,
                                const DigitValues& pruned);

}  // namespace

void prune_patterns(const TexPatternSet& set, std::span<const std::string_view> words,
                    TexMinimums minimums, PruneShorter shorter, PrunedPatterns& pruned) {
  pruned = PrunedPatterns();
  // The set's patterns and the shorter ones together, when asked for and
  // when TeX takes them all and reads every word alike with them; else the
  // set's alone.
  auto joined = std::make_unique<TexPatternSet>();
  const std::size_t given = tex_pattern_count(set);
  const TexPatternSet* candidates = &set;
  if (shorter == PruneShorter::yes && join_shorter_patterns(set, words, minimums, *joined))
    candidates = joined.get();
  DigitValues digits;
  read_digits(*candidates, digits);
  GapTable table;
  build_gaps(set, *candidates, digits, words, minimums, table);
  const std::size_t patterns = tex_pattern_count(*candidates);
  digits.values.assign(digits.original.size(), 0);
  for (std::size_t r = 0; r < digits.first_digit[given]; r++)
    digits.values[r] = digits.original[r];
  std::vector<std::uint32_t> pattern_of(digits.original.size(), 0);
  for (std::uint32_t p = 0; p < patterns; p++) {
    const PatternDigits pattern = digits_of(digits, p);
    for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count; r++)
      pattern_of[r] = p;
  }
  // The patterns that reach the most gaps are tried first: taken away, they
  // free the most digits of others, which then go the more easily.
  std::vector<std::uint32_t> order(patterns);
  std::iota(order.begin(), order.end(), 0U);
  std::vector<std::size_t> reach(patterns, 0);
  for (std::size_t p = 0; p < patterns; p++) {
    const PatternDigits pattern = digits_of(digits, p);
    for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count; r++)
      reach[p] += table.first_gap[r + 1] - table.first_gap[r];
  }
  std::stable_sort(order.begin(), order.end(),
                   [&reach](std::uint32_t a, std::uint32_t b) { return reach[a] > reach[b]; });
  Mender mender{table, digits, pattern_of, digits.values, static_cast<std::uint32_t>(given),
                {},    {}};
  take_away(table, digits, order, reach, mender);
  // Then each shorter pattern taken up where it lets others go, and what
  // that frees taken away.
  while (take_up_shorter(table, digits, pattern_of, given))
    take_away(table, digits, order, reach, mender);
  digits.kept.assign(patterns, false);
  for (std::size_t p = 0; p < patterns; p++) {
    const PatternDigits pattern = digits_of(digits, static_cast<std::uint32_t>(p));
    for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count; r++)
      digits.kept[p] = digits.kept[p] || digits.values[r] != 0;
  }
  keep_letters(*candidates, digits);
  for (std::uint32_t p = 0; p < patterns; p++) {
    if (!digits.kept[p])
      continue;
    pruned.texts.push_back(pruned_pattern_text(*candidates, p, digits));
    if (p >= given)
      pruned.shortened++;
    const PatternDigits pattern = digits_of(digits, p);
    for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count;
         r++) {
      if (digits.values[r] != digits.original[r])
        pruned.lowered++;
    }
  }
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

// Takes away whole patterns, then single digits, again and again while
// anything goes, as a change can free another; then each pattern with the
// gaps that go wrong mended by lowering a few other digits, which may cost
// no pattern and can free others.
void take_away(GapTable& table, DigitValues& digits, const std::vector<std::uint32_t>& order,
               const std::vector<std::size_t>& reach, Mender& mender) {
  std::vector<std::uint8_t> trial(kTexWordLetters + 2, 0);
  for (bool changed = true; changed;) {
    changed = false;
    for (std::uint32_t p : order) {
      const PatternDigits pattern = digits_of(digits, p);
      bool any = false;
      for (std::uint32_t i = 0; i < pattern.raise_count; i++)
        any = any || digits.values[pattern.first_raise + i] != 0;
      if (!any)
        continue;
      std::fill(trial.begin(), trial.begin() + pattern.raise_count, 0);
      if (try_values(table, digits.values, pattern.first_raise, pattern.raise_count, trial.data()))
        changed = true;
    }
    for (std::uint32_t p : order) {
      const PatternDigits pattern = digits_of(digits, p);
      for (std::uint32_t i = 0; i < pattern.raise_count; i++) {
        std::uint32_t r = pattern.first_raise + i;
        // A digit is dropped, not lowered to another: a lower one can only
        // make others needed where it loses.
        const std::uint8_t dropped = 0;
        if (digits.values[r] != 0 && try_values(table, digits.values, r, 1, &dropped))
          changed = true;
      }
    }
  }
  for (bool gained = true; gained;) {
    gained = false;
    for (std::uint32_t p : order) {
      const PatternDigits pattern = digits_of(digits, p);
      bool any = false;
      for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count;
           r++)
        any = any || digits.values[r] != 0;
      if (!any || reach[p] > kMendedReach)
        continue;
      mender.undo.clear();
      mender.changed.clear();
      for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count;
           r++) {
        mender.undo.push_back({r, digits.values[r]});
        mender.changed.push_back(r);
        digits.values[r] = 0;
      }
      if (mend(mender, kMendings)) {
        for (std::uint32_t r : mender.changed)
          note_tops(table, digits.values, r);
        gained = true;
        continue;
      }
      undo_changes(mender.undo, 0, digits.values);
    }
  }
}

// Whether pattern p keeps a digit.
bool has_digit(const DigitValues& digits, std::uint32_t p) {
  const PatternDigits pattern = digits_of(digits, p);
  for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count; r++) {
    if (digits.values[r] != 0)
      return true;
  }
  return false;
}

// Whether every gap that raise reaches has its parity.
bool raise_right(const GapTable& table, const std::vector<std::uint8_t>& values,
                 std::uint32_t raise) {
  for (std::uint32_t k = table.first_gap[raise]; k < table.first_gap[raise + 1]; k++) {
    if (!gap_right(table, values, table.gaps[k]))
      return false;
  }
  return true;
}

// Puts back the values that the changes of undo from from on replaced, the
// latest first, and forgets those changes.
void undo_changes(std::vector<RaiseValue>& undo, std::size_t from,
                  std::vector<std::uint8_t>& values) {
  for (std::size_t k = undo.size(); k > from; k--)
    values[undo[k - 1].raise] = undo[k - 1].value;
  undo.resize(from);
}

// Takes up each shorter pattern (from given on) that is not kept, each
// digit as high as its gaps let it be, where that lets at least two of
// the patterns it meets go; true when any was.
bool take_up_shorter(GapTable& table, DigitValues& digits,
                     const std::vector<std::uint32_t>& pattern_of, std::size_t given) {
  const auto patterns = static_cast<std::uint32_t>(digits.first_digit.size() - 1);
  std::vector<RaiseValue> undo;
  std::vector<std::uint32_t> met;
  bool any = false;
  for (bool gained = true; gained;) {
    gained = false;
    for (auto s = static_cast<std::uint32_t>(given); s < patterns; s++) {
      const PatternDigits shorter = digits_of(digits, s);
      if (has_digit(digits, s) || table.first_gap[shorter.first_raise + shorter.raise_count] -
                                          table.first_gap[shorter.first_raise] >
                                      kShorterReach)
        continue;
      undo.clear();
      for (std::uint32_t r = shorter.first_raise; r < shorter.first_raise + shorter.raise_count;
           r++) {
        undo.push_back({r, 0});
        // The highest value of the digit's own parity that its gaps take,
        // else the highest of the other: a digit that makes hyphens stands
        // for those that made them.
        const unsigned highest = digits.original[r];
        const unsigned own = (highest + 1) / 2;  // the values of its own parity
        for (unsigned k = 0; k < highest && digits.values[r] == 0; k++) {
          auto value =
              static_cast<std::uint8_t>(k < own ? highest - 2 * k : highest - 1 - 2 * (k - own));
          digits.values[r] = value;
          if (!raise_right(table, digits.values, r))
            digits.values[r] = 0;
        }
      }
      if (!has_digit(digits, s))
        continue;
      met.clear();
      for (std::uint32_t r = shorter.first_raise; r < shorter.first_raise + shorter.raise_count;
           r++) {
        for (std::uint32_t k = table.first_gap[r]; k < table.first_gap[r + 1]; k++) {
          std::uint32_t g = table.gaps[k];
          for (std::uint32_t d = table.first[g]; d < table.first[g + 1]; d++) {
            if (pattern_of[table.digits[d]] != s)
              met.push_back(pattern_of[table.digits[d]]);
          }
        }
      }
      std::sort(met.begin(), met.end());
      met.erase(std::unique(met.begin(), met.end()), met.end());
      unsigned gone = 0;
      for (std::uint32_t q : met) {
        if (!has_digit(digits, q))
          continue;
        const PatternDigits pattern = digits_of(digits, q);
        std::size_t mark = undo.size();
        for (std::uint32_t r = pattern.first_raise; r < pattern.first_raise + pattern.raise_count;
             r++) {
          undo.push_back({r, digits.values[r]});
          digits.values[r] = 0;
        }
        bool right = true;
        for (std::uint32_t r = pattern.first_raise;
             right && r < pattern.first_raise + pattern.raise_count; r++)
          right = raise_right(table, digits.values, r);
        if (right) {
          gone++;
          continue;
        }
        undo_changes(undo, mark, digits.values);
      }
      if (gone < 2) {
        undo_changes(undo, 0, digits.values);
        continue;
      }
      gained = true;
      any = true;
      for (const RaiseValue& change : undo)
        note_tops(table, digits.values, change.raise);
    }
  }
  return any;
}

// One pattern's characters, each a view into its text, and the digit in
// front of each and after the last (0 for none).
struct CutPattern {
  std::vector<std::string_view> characters;
  std::vector<std::uint8_t> digits;
};

// The letters of characters, one text.
std::string letters_of(const std::vector<std::string_view>& characters) {
  std::string letters;
  for (std::string_view c : characters)
    letters += c;
  return letters;
}

void cut_pattern(std::string_view text, CutPattern& cut) {
  cut.characters.clear();
  cut.digits.assign(1, 0);
  for (std::size_t at = 0; at < text.size(); at++) {
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= '0' && byte <= '9') {
      cut.digits.back() = static_cast<std::uint8_t>(byte - '0');
    } else if ((byte & 0xC0) != 0x80) {
      std::size_t end = at + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        end++;
      cut.characters.push_back(text.substr(at, end - at));
      cut.digits.push_back(0);
    }
  }
}

// Adds to joined the patterns of set, then each pattern that one of them
// less its first or last character makes, which no pattern of set has the
// letters of, with the highest digit at each place of those it is cut
// from; and set's exceptions.  True when TeX took them all and every word
// has the same letters with joined as with set.
bool join_shorter_patterns(const TexPatternSet& set, std::span<const std::string_view> words,
                           TexMinimums minimums, TexPatternSet& joined) {
  const std::size_t given = tex_pattern_count(set);
  std::set<std::string> letters_given;
  CutPattern cut;
  for (std::uint32_t p = 0; p < given; p++) {
    cut_pattern(tex_pattern_text(set, p).text, cut);
    letters_given.insert(letters_of(cut.characters));
  }
  // The shorter patterns by their letters, in the order first made.
  std::map<std::string, std::size_t> index;
  std::vector<CutPattern> shorter;
  for (std::uint32_t p = 0; p < given; p++) {
    cut_pattern(tex_pattern_text(set, p).text, cut);
    if (cut.characters.size() < 2)
      continue;
    for (int end = 0; end < 2; end++) {
      CutPattern part;
      std::size_t from = end == 0 ? 1 : 0;
      std::size_t count = cut.characters.size() - 1;
      part.characters.assign(cut.characters.begin() + static_cast<std::ptrdiff_t>(from),
                             cut.characters.begin() + static_cast<std::ptrdiff_t>(from + count));
      part.digits.assign(cut.digits.begin() + static_cast<std::ptrdiff_t>(from),
                         cut.digits.begin() + static_cast<std::ptrdiff_t>(from + count + 1));
      std::string letters = letters_of(part.characters);
      if (letters == "." || letters_given.count(letters) != 0 ||
          std::all_of(part.digits.begin(), part.digits.end(),
                      [](std::uint8_t d) { return d == 0; }))
        continue;
      auto [at, added] = index.emplace(letters, shorter.size());
      if (added) {
        shorter.push_back(std::move(part));
        continue;
      }
      std::vector<std::uint8_t>& merged = shorter[at->second].digits;
      for (std::size_t k = 0; k < merged.size(); k++)
        merged[k] = std::max(merged[k], part.digits[k]);
    }
  }
  if (shorter.empty())
    return false;
  bool taken = true;
  for (std::uint32_t p = 0; p < given; p++) {
    TexSourceText text = tex_pattern_text(set, p);
    taken = tex_add_pattern(joined, text.text, text.line) && taken;
  }
  for (const CutPattern& part : shorter) {
    std::string text;
    for (std::size_t k = 0; k < part.characters.size(); k++) {
      if (part.digits[k] != 0)
        text += static_cast<char>('0' + part.digits[k]);
      text += part.characters[k];
    }
    if (part.digits.back() != 0)
      text += static_cast<char>('0' + part.digits.back());
    taken = tex_add_pattern(joined, text, 0) && taken;
  }
  for (std::uint32_t e = 0; e < tex_exception_count(set); e++) {
    TexSourceText text = tex_exception_text(set, e);
    taken = tex_add_exception(joined, text.text, text.line) && taken;
  }
  if (!taken || !tex_finish_patterns(joined) || tex_pattern_count(joined) != given + shorter.size())
    return false;
  auto one = std::make_unique<TexTrace>();
  auto other = std::make_unique<TexTrace>();
  for (std::string_view word : words) {
    tex_trace(set, word, minimums, *one);
    tex_trace(joined, word, minimums, *other);
    if (one->status != other->status || one->letters != other->letters ||
        one->exception != other->exception)
      return false;
  }
  return true;
}

// The text of pattern p of set with its digits as pruned says: a digit
// dropped, or one that counted for nothing, left out.
std::string pruned_pattern_text(const TexPatternSet& set, std::uint32_t p,
                                const DigitValues& pruned) {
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

// Reads the digits of each pattern of set from its text: a digit stands at
// the gap in front of the characters it follows, its offset the count of
// characters before it.
void read_digits(const TexPatternSet& set, DigitValues& pruned) {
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
void keep_letters(const TexPatternSet& set, DigitValues& pruned) {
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

// Traces every word and notes each gap the minimums leave that a digit of
// candidates reaches, with the digits that reach it, and the value set
// gives it.  The candidates hold set's patterns first, and may be set.
void build_gaps(const TexPatternSet& set, const TexPatternSet& candidates,
                const DigitValues& pruned, std::span<const std::string_view> words,
                TexMinimums minimums, GapTable& table) {
  auto given = std::make_unique<TexTrace>();
  auto trace = std::make_unique<TexTrace>();
  table.first.assign(1, 0);
  std::vector<std::uint32_t> at_gap[kTexWordLetters + 1];
  for (std::string_view word : words) {
    tex_trace(set, word, minimums, *given);
    int n = given->letters;
    if (given->status != TexWordStatus::hyphenated || given->exception >= 0 ||
        n < minimums.left + minimums.right)
      continue;
    if (&candidates != &set)
      tex_trace(candidates, word, minimums, *trace);
    const TexTrace& met = &candidates != &set ? *trace : *given;
    for (int j = 0; j <= n; j++)
      at_gap[j].clear();
    for (std::size_t o = 0; o < met.occurrence_count; o++) {
      const TexOccurrence& occurrence = met.occurrences[o];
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
      table.odd.push_back((given->values[j] & 1U) != 0);
      table.top.push_back(given->values[j]);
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
    // A digit that reaches many gaps is seldom free to change, and would
    // cost the most to check.
    if ((before == 0 && mender.pattern_of[r] >= mender.first_shorter) ||
        table.first_gap[r + 1] - table.first_gap[r] > kMendedReach)
      continue;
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
  const DigitValues& pruned = mender.pruned;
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
