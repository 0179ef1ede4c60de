// hyphpat score: the patterns against a list of correctly hyphenated words,
// in patgen's terms: hyphens found and right (good), found but not in the
// list (bad), in the list but not found (missed).
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "generate/hyphen_totals.h"
#include "hyphpat/options.h"
#include "hyphpat/scoring.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "hyphpat/word_rules.h"
#include "sources/diagnostics.h"

using namespace hyphtest;
using namespace sources;
using namespace tester_rules;
using namespace tex_rules;

namespace {

constexpr auto kScoreHelp = joined_text(
    "Usage: hyphpat score [OPTIONS] [LIST]\n"
    "Hyphenates each word of LIST (standard input when it is missing or \"-\"), one\n"
    "word a line with a \"-\" (or --mark) at each hyphen, and compares the hyphens\n"
    "found with those of the list; empty lines and lines starting with \"%\" are\n"
    "passed over.\n"
    "Prints, as patgen does, the hyphens found and right (good), found but not in\n"
    "the list (bad) and in the list but not found (missed), then each as a share of\n"
    "the list's hyphens.  By TeX's rules these count, as patgen counts, only the\n"
    "hyphens the minimums allow: a third line says how many of the list's hyphens\n"
    "lie too near a word's edge for them.\n"
    "\n"
    "Options:\n",
    kPatternsHelp, kLibhyphenHelp, kMinimumsHelp,
    "  --list                    first write each word that differs, marked as\n"
    "                            patgen marks it: \"*\" good, \".\" bad, \"-\" missed\n"
    "\n"
    "Odd marks (at a word's start or end, two in a row) are said on standard\n"
    "error, and the word scored as it stands; by TeX's rules a line that is no\n"
    "UTF-8 is said and not scored.  An empty list is said too.\n"
    "\n"
    "Exit status: 0 when nothing is bad or missed, 1 when something is or a line\n"
    "is no UTF-8, 2 for a usage error, a file that cannot be read, or a line\n"
    "longer than 65535 bytes (said, not scored).\n");

// Longest word line scored is one byte shorter, as standard input's buffer
// holds no more with the line end; a longer one is no word, and said to be
// none.
constexpr std::size_t kScoreLineRoom = 1 << 16;

// Words of gap bits: a bit for the gap in front of each byte of the bare
// word, and one behind its last.
constexpr std::size_t kGapWords = kScoreLineRoom / 64 + 1;

// --list, and one list at most.
constexpr WordCommandForm kScoreForm = {kListOption, 0, 1, "", "more than one list"};

// Lines said to be no word, of each kind; the rest are counted.
constexpr std::size_t kWarningsShown = 10;

// The value with each byte 1.
constexpr std::uint64_t kEveryByte = 0x0101010101010101U;

// The hyphens of one word, as gap bits: in the list, and found.
struct ScoredWord {
  // The bare word: in typed when the line fits there, as it nearly always
  // does, so that the tester's rules read it in place; else in long_bare.
  InputLine typed;
  unsigned char long_bare[kScoreLineRoom];
  const unsigned char* bare;
  std::size_t length;
  std::uint64_t listed[kGapWords];
  std::uint64_t found[kGapWords];
  std::uint64_t allowed[kGapWords];  // the gaps the minimums leave, by TeX's rules
};

// What is said about a line of the list: its marks are odd (it is scored
// as read, a hyphen at the edge or one for the two), or by TeX's rules it
// is no word at all.
enum class LineFault : std::uint8_t {
  mark_at_edge,    // a mark at its start or end
  marks_in_a_row,  // two marks with nothing between
  not_utf8,        // by TeX's rules: bytes that are no UTF-8, not scored
  not_taken,       // by libhyphen's rules: a word they cannot take, not scored
};
constexpr std::size_t kLineFaultKinds = 4;

// One run over a list: what it asks for and what it has found so far.
struct ScoreRun {
  bool list = false;  // --list
  std::string shown;  // the list's name in messages
  HyphenTotals totals;
  unsigned long long words = 0;  // lines scored
  unsigned long long faults[kLineFaultKinds] = {};
  bool quiet = false;  // nothing said about the lines
};

int run_score(const Subcommand& self, Arguments args);
bool score_list(const WordRules& rules, ScoreRun& run, bool& too_long);
bool score_held_line(const WordRules& rules, LineSource& source, ScoreRun& run);
bool score_line(const WordRules& rules, std::string_view line, ScoreRun& run);
void score_word(const WordRules& rules, std::size_t words, ScoreRun& run);
void say_line_fault(ScoreRun& run, LineFault fault, std::string_view text);
void mark_allowed_gaps(ScoredWord& word, std::size_t words, TexMinimums minimums);
void compare_hyphens(std::size_t words, const std::uint64_t* allowed, ScoreRun& run);
std::uint64_t zero_bytes(std::uint64_t bytes);
void store_run(unsigned char* out, std::uint64_t eight, unsigned from);
bool find_hyphens(const WordRules& rules, ScoredWord& word);
void write_marked(const ScoredWord& word);
unsigned bit_count(std::uint64_t bits);
void write_totals(const WordRules& rules, const ScoreRun& run);

// In static storage for their size.
WordRules rules;
DicWord dic_word;
ScoredWord scored;
LineSource list;

}  // namespace

const Subcommand kScoreCommand = {"score", "compare the hyphens found with a hyphenated list",
                                  kScoreHelp.data(), run_score};

bool score_text(const WordRules& rules, std::string_view text, const char* shown,
                HyphenTotals& totals) {
  list = LineSource{false, std::vector<unsigned char>(text.begin(), text.end()), 0, 0};
  ScoreRun run;
  run.shown = shown;
  run.quiet = true;
  bool too_long = false;
  bool read = score_list(rules, run, too_long);
  totals.good += run.totals.good;
  totals.bad += run.totals.bad;
  totals.missed += run.totals.missed;
  totals.beyond_minimums += run.totals.beyond_minimums;
  return read && !too_long;
}

namespace {

// Scores the list and writes the totals.
int run_score(const Subcommand& self, Arguments args) {
  CommandOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status =
          start_word_command(self, args, kScoreForm, options, operands, rules))
    return *status;

  ScoreRun run;
  run.list = options.list;
  if (!open_line_source(operands.empty() ? nullptr : operands[0], list))
    return kExitTrouble;
  run.shown = list.from_input ? "-" : operands[0];
  bool too_long = false;
  if (!score_list(rules, run, too_long))
    return kExitTrouble;
  write_totals(rules, run);
  static constexpr const char* kMoreFaults[kLineFaultKinds] = {
      "with a mark at the word's start or end", "with two marks in a row", "not UTF-8, not scored",
      "that libhyphen's rules do not take, not scored"};
  for (std::size_t kind = 0; kind < kLineFaultKinds; kind++) {
    if (run.faults[kind] > kWarningsShown) {
      report_line("hyphpat score: " + run.shown + ": " +
                  std::to_string(run.faults[kind] - kWarningsShown) + " more lines " +
                  kMoreFaults[kind]);
    }
  }
  bool unscored = run.faults[static_cast<std::size_t>(LineFault::not_utf8)] != 0 ||
                  run.faults[static_cast<std::size_t>(LineFault::not_taken)] != 0;
  if (run.words == 0 && !too_long && !unscored)
    report_line("hyphpat score: " + run.shown + ": no word to score");
  if (too_long)
    return kExitTrouble;
  return run.totals.bad == 0 && run.totals.missed == 0 && !unscored ? kExitSuccess : kExitFindings;
}

// Scores the lines of the list into run; false when a line could not be
// read, too_long when one was too long to be scored (each said).
bool score_list(const WordRules& rules, ScoreRun& run, bool& too_long) {
  InputLineView line;
  for (;;) {
    if (score_held_line(rules, list, run))
      continue;
    LineRead read = next_line(list, line);
    if (read == LineRead::failed)
      return false;
    if (read == LineRead::end)
      break;
    std::string_view text(reinterpret_cast<const char*>(line.bytes), line.length);
    if (line.cut || line.length >= kScoreLineRoom) {
      // Its hyphens beyond what is held would be lost to the totals.
      report_line("hyphpat score: " + run.shown + ":" + std::to_string(list.number) +
                  ": a line longer than " + std::to_string(kScoreLineRoom - 1) +
                  " bytes, not scored");
      too_long = true;
      continue;
    }
    score_line(rules, text, run);
  }
  return true;
}

// Says what is wrong with the line just read, text, up to kWarningsShown
// times for each kind; a long one is shown cut.
void say_line_fault(ScoreRun& run, LineFault fault, std::string_view text) {
  constexpr std::size_t kShownBytes = 40;
  static constexpr const char* kFault[kLineFaultKinds] = {"a mark at the word's start or end",
                                                          "two marks in a row, taken as one",
                                                          "not UTF-8, not scored",
                                                          "not UTF-8, a character that the "
                                                          "file's charset does not hold, or "
                                                          "longer than libhyphen's rules take; "
                                                          "not scored"};
  auto kind = static_cast<std::size_t>(fault);
  if (++run.faults[kind] <= kWarningsShown && !run.quiet) {
    report_line("hyphpat score: " + run.shown + ":" + std::to_string(list.number) + ": \"" +
                shown_pattern(text.substr(0, kShownBytes)) +
                (text.size() > kShownBytes ? "...\": " : "\": ") + kFault[kind]);
  }
}

// Scores one line of the list; false when it is passed over.
bool score_line(const WordRules& rules, std::string_view line, ScoreRun& run) {
  if (line.empty() || line[0] == '%')
    return false;
  ScoredWord& word = scored;
  // Nearly every word needs the first word of bits alone.
  std::size_t words = line.size() / 64 + 1;
  word.listed[0] = 0;
  word.found[0] = 0;
  if (words > 1) {
    std::memset(word.listed + 1, 0, (words - 1) * sizeof word.listed[0]);
    std::memset(word.found + 1, 0, (words - 1) * sizeof word.found[0]);
  }
  unsigned char* bare = line.size() <= kInputLineLength ? word.typed.text : word.long_bare;
  std::size_t length = 0;
  const std::string_view mark = rules.mark;
  bool after_mark = false;
  bool at_edge = false;
  bool in_a_row = false;
  for (std::size_t at = 0; at < line.size();) {
    if (line.substr(at, mark.size()) == mark) {
      at_edge |= length == 0;
      in_a_row |= after_mark;
      word.listed[length / 64] |= std::uint64_t{1} << (length % 64);
      at += mark.size();
      after_mark = true;
    } else {
      bare[length++] = static_cast<unsigned char>(line[at++]);
      after_mark = false;
    }
  }
  // One word on each line that has odd marks.
  if (at_edge || after_mark) {
    say_line_fault(run, LineFault::mark_at_edge, line);
  } else if (in_a_row) {
    say_line_fault(run, LineFault::marks_in_a_row, line);
  }
  word.bare = bare;
  word.length = length;
  score_word(rules, words, run);
  return true;
}

// Scores the next line when the source holds all of it and it is of the
// usual kind: no longer than the tester's typed line, its bare word shorter
// than 64 bytes, no CR or zero byte, and neither empty nor a comment.  Its
// hyphens are taken out as its end is looked for, eight bytes at a time.
// False, with nothing handed out, when the line is another kind, or one
// that is no word.
bool score_held_line(const WordRules& rules, LineSource& source, ScoreRun& run) {
  if constexpr (std::endian::native != std::endian::little)
    return false;
  if (rules.mark.size() != 1)
    return false;
  const std::uint64_t marks = kEveryByte * static_cast<unsigned char>(rules.mark[0]);
  HeldBytes held = held_bytes(source);
  std::size_t count = held.count < kInputLineLength + 1 ? held.count : kInputLineLength + 1;
  if (count == 0 || held.bytes[0] == '\n' || held.bytes[0] == '%')
    return false;
  ScoredWord& word = scored;
  unsigned char* bare = word.typed.text;
  std::uint64_t listed = 0;
  std::size_t length = 0;
  for (std::size_t at = 0; at + 8 <= count; at += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, held.bytes + at, sizeof eight);
    // A CR, or a zero byte that would end the tester's word early.
    if ((zero_bytes(eight ^ kEveryByte * '\r') | zero_bytes(eight)) != 0)
      return false;
    std::uint64_t line_feeds = zero_bytes(eight ^ kEveryByte * '\n');
    std::uint64_t hyphens = zero_bytes(eight ^ marks);
    unsigned taken = 8;
    if (line_feeds != 0) {
      taken = static_cast<unsigned>(std::countr_zero(line_feeds)) / 8;
      hyphens &= (std::uint64_t{1} << (8 * taken)) - 1;
    }
    // The bytes between hyphens, each run stored eight at a time: the bare
    // word has room behind it.  The run behind the last hyphen is stored on
    // its own, which keeps the loop for the hyphens short.
    unsigned from = 0;
    for (; hyphens != 0; hyphens &= hyphens - 1) {
      unsigned hyphen = static_cast<unsigned>(std::countr_zero(hyphens)) / 8;
      store_run(bare + length, eight, from);
      length += hyphen - from;
      // A mark at the start or beside another one is said by score_line.
      if (length >= 64 || length == 0 || (listed >> length & 1) != 0)
        return false;
      listed |= std::uint64_t{1} << length;
      from = hyphen + 1;
    }
    if (from < taken) {
      store_run(bare + length, eight, from);
      length += taken - from;
    }
    if (length >= 64)
      return false;
    if (line_feeds != 0) {
      if ((listed >> length & 1) != 0)
        return false;
      word.bare = bare;
      word.length = length;
      word.listed[0] = listed;
      word.found[0] = 0;
      pass_held_line(source, at + taken + 1);
      if (rules.tex || rules.libhyphen) {
        score_word(rules, 1, run);
        return true;
      }
      // The word is the tester's typed word as it stands, of known length.
      InputLine& typed = word.typed;
      typed.text[length] = 0;
      typed.text[length + 1] = 0;
      if ((typed.text[0] & typed.text[1]) != 0) {
        GapValues gaps{};
        tester_gap_values(rules.tester_patterns, typed, gaps);
        word.found[0] = tester_hyphen_places(typed, length, gaps);
      }
      compare_hyphens(1, nullptr, run);
      return true;
    }
  }
  return false;
}

// Stores eight bytes at out: those of eight from byte from (0 to 7) on.
void store_run(unsigned char* out, std::uint64_t eight, unsigned from) {
  std::uint64_t run = eight >> (8 * from);
  std::memcpy(out, &run, sizeof run);
}

// Marks with 0x80 each byte of bytes that is zero.
std::uint64_t zero_bytes(std::uint64_t bytes) {
  constexpr std::uint64_t kLow7 = kEveryByte * 0x7F;
  return ~(((bytes & kLow7) + kLow7) | bytes | kLow7);
}

// Finds the hyphens of the bare word laid out in scored and adds what they
// give to the totals; words is the number of words of gap bits it has.
void score_word(const WordRules& rules, std::size_t words, ScoreRun& run) {
  if (!find_hyphens(rules, scored)) {
    say_line_fault(run, rules.libhyphen ? LineFault::not_taken : LineFault::not_utf8,
                   std::string_view(reinterpret_cast<const char*>(scored.bare), scored.length));
    return;
  }
  if (!rules.tex) {
    compare_hyphens(words, nullptr, run);
    return;
  }
  mark_allowed_gaps(scored, words, rules.minimums);
  compare_hyphens(words, scored.allowed, run);
}

// Marks the gaps that TeX's minimums leave in the bare word, as patgen
// counts them: of a word of n characters, those after character left up to
// after character n - right, and none when n < left + right.
void mark_allowed_gaps(ScoredWord& word, std::size_t words, TexMinimums minimums) {
  std::memset(word.allowed, 0, words * sizeof word.allowed[0]);
  const auto left = static_cast<std::size_t>(minimums.left);
  const auto right = static_cast<std::size_t>(minimums.right);
  std::size_t characters = 0;
  for (std::size_t k = 0; k < word.length; k++)
    characters += (word.bare[k] & 0xC0) != 0x80 ? 1 : 0;
  if (characters < left + right)
    return;
  // The gap in front of byte k, when a character starts there, follows
  // character before.
  std::size_t before = 0;
  for (std::size_t k = 0; k < word.length; k++) {
    if ((word.bare[k] & 0xC0) == 0x80)
      continue;
    if (before >= left && before <= characters - right)
      word.allowed[k / 64] |= std::uint64_t{1} << (k % 64);
    before++;
  }
}

// Adds what the hyphens of the word in scored give to the totals, and
// writes it marked when it differs and list asks for that.  Where allowed
// is not null, only the list's hyphens at the gaps it marks count; the
// others are beyond the minimums.
void compare_hyphens(std::size_t words, const std::uint64_t* allowed, ScoreRun& run) {
  const ScoredWord& word = scored;
  HyphenTotals& totals = run.totals;
  run.words++;
  bool differs = false;
  for (std::size_t w = 0; w < words; w++) {
    std::uint64_t listed = word.listed[w];
    std::uint64_t found = word.found[w];
    if (allowed != nullptr) {
      totals.beyond_minimums += bit_count(listed & ~allowed[w]);
      listed &= allowed[w];
    }
    if (listed == found) {
      totals.good += bit_count(listed);
      continue;
    }
    totals.good += bit_count(listed & found);
    totals.bad += bit_count(found & ~listed);
    totals.missed += bit_count(listed & ~found);
    differs = true;
  }
  if (differs && run.list)
    write_marked(word);
}

// Marks the gaps where the rules put a hyphen into the bare word; false
// when TeX's rules find it no UTF-8.
bool find_hyphens(const WordRules& rules, ScoredWord& word) {
  if (rules.libhyphen) {
    std::string_view text(reinterpret_cast<const char*>(word.bare), word.length);
    if (dic_hyphenate_text(rules.dic, text, dic_word) != DicWordStatus::hyphenated)
      return false;
    dic_hyphen_offsets(rules.dic, dic_word, text,
                       [&](std::size_t k) { word.found[k / 64] |= std::uint64_t{1} << (k % 64); });
    return true;
  }
  if (rules.tex) {
    TexHyphens hyphens;
    tex_hyphenate(rules.tex_patterns,
                  std::string_view(reinterpret_cast<const char*>(word.bare), word.length),
                  rules.minimums, hyphens);
    if (hyphens.status == TexWordStatus::invalid_utf8) [[unlikely]]
      return false;
    for (int h = 0; h < hyphens.count; h++) {
      std::uint32_t k = hyphens.offsets[h];
      word.found[k / 64] |= std::uint64_t{1} << (k % 64);
    }
    return true;
  }
  // The hyphens of the tester's result line for the word typed bare; they
  // lie among its first 40 characters.
  InputLine& typed = word.typed;
  bool in_place = word.bare == typed.text;
  // The tester's word drops a CR at its end, which the bare word keeps for
  // --list.
  unsigned char last = word.length > 0 ? word.bare[word.length - 1] : 0;
  bool answered = in_place ? finish_tester_word(typed, word.length, true)
                           : tester_word(word.bare, word.length, true, typed);
  if (answered) {
    GapValues gaps{};
    tester_gap_values(rules.tester_patterns, typed, gaps);
    word.found[0] = tester_hyphen_places(typed, gaps);
  }
  if (in_place && word.length > 0)
    typed.text[word.length - 1] = last;
  return true;
}

// Writes the word with patgen's marks: "*" good, "." bad, "-" missed.
void write_marked(const ScoredWord& word) {
  static constexpr char kMarks[] = {0, '-', '.', '*'};
  for (std::size_t k = 0; k <= word.length; k++) {
    unsigned mark = static_cast<unsigned>(word.listed[k / 64] >> (k % 64) & 1U) |
                    static_cast<unsigned>(word.found[k / 64] >> (k % 64) & 1U) << 1;
    if (mark != 0)
      write_byte(standard_output, static_cast<unsigned char>(kMarks[mark]));
    if (k < word.length)
      write_byte(standard_output, word.bare[k]);
  }
  write_byte(standard_output, '\n');
}

// Counts the bits set; the gaps of a word are few and far between.
unsigned bit_count(std::uint64_t bits) {
  unsigned count = 0;
  for (; bits != 0; bits &= bits - 1)
    count++;
  return count;
}

// Writes the totals as patgen does, the shares of the list's hyphens below,
// and by TeX's rules the list's hyphens beyond the minimums.
void write_totals(const WordRules& rules, const ScoreRun& run) {
  const HyphenTotals& totals = run.totals;
  write_text(standard_output, totals_line(totals));
  write_byte(standard_output, '\n');
  std::string shares = shares_line(totals);
  if (!shares.empty()) {
    write_text(standard_output, shares);
    write_byte(standard_output, '\n');
  }
  if (!rules.tex)
    return;
  write_number(standard_output, totals.beyond_minimums);
  write_text(standard_output, " of the list's hyphens too near a word's edge for ");
  write_text(standard_output, minimum_shown(rules, true));
  write_text(standard_output, rules.header_kind == nullptr ? " " : " and ");
  write_text(standard_output, minimum_shown(rules, false));
  write_text(standard_output, ", not counted\n");
}

}  // namespace
