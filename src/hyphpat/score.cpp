// hyphpat score: the patterns against a list of correctly hyphenated words,
// in patgen's terms: hyphens found and right (good), found but not in the
// list (bad), in the list but not found (missed).
#include <cstring>
#include <string_view>

#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "hyphpat/word_rules.h"

namespace {

constexpr char kScoreHelp[] =
    "Usage: hyphpat score [OPTIONS] [LIST]\n"
    "Hyphenates each word of LIST (standard input when it is missing or \"-\"), one\n"
    "word a line with a \"-\" at each hyphen, and compares the hyphens found with\n"
    "those of the list; empty lines and lines starting with \"%\" are passed over.\n"
    "Prints, as patgen does, the hyphens found and right (good), found but not in\n"
    "the list (bad) and in the list but not found (missed), then each as a share of\n"
    "the list's hyphens.\n"
    "\n"
    "Options:\n"
    "  -p FILE, --patterns=FILE  the pattern file (default: the txhyphen.dat that\n"
    "                            hyphtest opens in the current folder)\n"
    "  --tex                     TeX's rules: FILE is a TeX source or a list of\n"
    "                            patterns in any order, UTF-8\n"
    "  --left=N, --right=N       TeX's \\lefthyphenmin and \\righthyphenmin\n"
    "                            (default 2 and 3)\n"
    "  --exceptions=FILE         more exceptions for TeX's rules, one a line\n"
    "  --list                    first write each word that differs, marked as\n"
    "                            patgen marks it: \"*\" good, \".\" bad, \"-\" missed\n"
    "\n"
    "Exit status: 0 when nothing is bad or missed, 1 when something is, 2 for a\n"
    "usage error or a file that cannot be read.\n";

// Longest word line scored; longer ones are scored on their first bytes.
constexpr std::size_t kScoreLineRoom = 1 << 16;

// The marks of one gap: in the list, found.
enum GapMark : unsigned char { kListed = 1, kFound = 2 };

// The hyphens of one word.  The gap marks lie in front of each byte of the
// bare word, and behind its last.
struct ScoredWord {
  unsigned char bare[kScoreLineRoom];
  std::size_t length;
  unsigned char marks[kScoreLineRoom + 1];
};

// Totals over the list.
struct ScoreTotals {
  unsigned long long good;
  unsigned long long bad;
  unsigned long long missed;
};

int run_score(const Subcommand& self, Arguments args);
bool score_line(const WordRules& rules, std::string_view line, bool list, ScoreTotals& totals);
void find_hyphens(const WordRules& rules, ScoredWord& word);
void write_marked(const ScoredWord& word);
void write_totals(const ScoreTotals& totals);
void write_share(unsigned long long count, unsigned long long whole);

// In static storage for their size.
WordRules rules;
ScoredWord scored;

}  // namespace

const Subcommand kScoreCommand = {"score", "compare the hyphens found with a hyphenated list",
                                  kScoreHelp, run_score};

namespace {

// Scores the list and writes the totals.
int run_score(const Subcommand& self, Arguments args) {
  WordOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status =
          parse_word_options(self, args, kWordRuleOptions | kListOption, options, operands))
    return *status;
  if (operands.size() > 1)
    return usage_error(self, "more than one list");
  if (!load_word_rules(self, options, rules))
    return kExitTrouble;

  ScoreTotals totals{};
  if (!operands.empty() && std::strcmp(operands[0], "-") != 0) {
    std::vector<unsigned char> bytes;
    if (!read_whole_file(operands[0], bytes))
      return kExitTrouble;
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!rest.empty()) {
      std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
      score_line(rules, line, options.list, totals);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  } else {
    InputLineView line;
    for (;;) {
      LineRead read = read_input_line(line);
      if (read == LineRead::failed)
        return kExitTrouble;
      if (read == LineRead::end)
        break;
      std::string_view text(reinterpret_cast<const char*>(line.bytes), line.length);
      if (line.line_feed && !text.empty() && text.back() == '\r')
        text.remove_suffix(1);
      score_line(rules, text, options.list, totals);
    }
  }
  write_totals(totals);
  return totals.bad == 0 && totals.missed == 0 ? kExitSuccess : kExitFindings;
}

// Scores one line of the list; false when it is passed over.
bool score_line(const WordRules& rules, std::string_view line, bool list, ScoreTotals& totals) {
  if (line.empty() || line[0] == '%')
    return false;
  if (line.size() > kScoreLineRoom)
    line = line.substr(0, kScoreLineRoom);
  ScoredWord& word = scored;
  word.length = 0;
  word.marks[0] = 0;
  for (char c : line) {
    if (c == '-') {
      word.marks[word.length] = kListed;
    } else {
      word.bare[word.length++] = static_cast<unsigned char>(c);
      word.marks[word.length] = 0;
    }
  }
  find_hyphens(rules, word);
  bool differs = false;
  for (std::size_t k = 0; k <= word.length; k++) {
    switch (word.marks[k]) {
      case kListed | kFound:
        totals.good++;
        break;
      case kListed:
        totals.missed++;
        differs = true;
        break;
      case kFound:
        totals.bad++;
        differs = true;
        break;
      default:
        break;
    }
  }
  if (differs && list)
    write_marked(word);
  return true;
}

// Marks the gaps where the rules put a hyphen into the bare word.
void find_hyphens(const WordRules& rules, ScoredWord& word) {
  if (rules.tex) {
    TexHyphens hyphens;
    tex_hyphenate(rules.tex_patterns,
                  std::string_view(reinterpret_cast<const char*>(word.bare), word.length),
                  rules.minimums, hyphens);
    for (int h = 0; h < hyphens.count; h++)
      word.marks[hyphens.offsets[h]] |= kFound;
    return;
  }
  // The tester's result line for the word typed bare: it holds no "-" but
  // those of the hyphens.
  unsigned char result[kResultLineRoom];
  std::size_t result_length = 0;
  if (!tester_result_line(rules.tester_patterns, word.bare, word.length, true, result,
                          result_length))
    return;
  std::size_t at = 0;
  for (std::size_t i = 0; i < result_length; i++) {
    if (result[i] == '-') {
      word.marks[at] |= kFound;
    } else {
      at++;
    }
  }
}

// Writes the word with patgen's marks: "*" good, "." bad, "-" missed.
void write_marked(const ScoredWord& word) {
  static constexpr char kMarks[] = {0, '-', '.', '*'};
  for (std::size_t k = 0; k <= word.length; k++) {
    if (word.marks[k] != 0)
      write_byte(standard_output, static_cast<unsigned char>(kMarks[word.marks[k]]));
    if (k < word.length)
      write_byte(standard_output, word.bare[k]);
  }
  write_byte(standard_output, '\n');
}

// Writes the totals as patgen does, the shares of the list's hyphens below.
void write_totals(const ScoreTotals& totals) {
  write_number(standard_output, totals.good);
  write_text(standard_output, " good, ");
  write_number(standard_output, totals.bad);
  write_text(standard_output, " bad, ");
  write_number(standard_output, totals.missed);
  write_text(standard_output, " missed\n");
  unsigned long long listed = totals.good + totals.missed;
  if (listed == 0)
    return;
  write_share(totals.good, listed);
  write_text(standard_output, " %, ");
  write_share(totals.bad, listed);
  write_text(standard_output, " %, ");
  write_share(totals.missed, listed);
  write_text(standard_output, " %\n");
}

// Writes count as a percentage of whole, rounded to two decimals.
void write_share(unsigned long long count, unsigned long long whole) {
  unsigned long long hundredths = (count * 10000 + whole / 2) / whole;
  write_number(standard_output, hundredths / 100);
  write_byte(standard_output, '.');
  write_byte(standard_output, static_cast<unsigned char>('0' + hundredths / 10 % 10));
  write_byte(standard_output, static_cast<unsigned char>('0' + hundredths % 10));
}

}  // namespace
