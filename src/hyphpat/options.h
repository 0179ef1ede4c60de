// The command line of a subcommand: its options and operands.  Every
// option of every subcommand stands in one table, with one meaning for its
// name; each subcommand says which of them it takes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "generate/readers.h"
#include "hyphpat/subcommands.h"

// The options a subcommand may take, as bits.
enum CommandOption : std::uint32_t {
  kPatternsOption = 1U << 0,     // -p FILE, --patterns=FILE
  kTexOption = 1U << 1,          // --tex
  kLeftOption = 1U << 2,         // --left=N
  kRightOption = 1U << 3,        // --right=N
  kBothOption = 1U << 4,         // --both
  kListOption = 1U << 5,         // --list, --list=FILE
  kExceptionsOption = 1U << 6,   // --exceptions=FILE
  kToOption = 1U << 7,           // --to=FORMAT
  kMarkOption = 1U << 8,         // --mark=TEXT
  kOutputOption = 1U << 9,       // -o FILE, --output=FILE
  kTranslateOption = 1U << 10,   // --translate=FILE
  kParamsOption = 1U << 11,      // --params=FILE
  kLevelOption = 1U << 12,       // --level=LO-HI:G,B,T, repeated
  kFirstLevelOption = 1U << 13,  // --first-level=N
  kJobsOption = 1U << 14,        // --jobs=N
  kQuietOption = 1U << 15,       // --quiet
  kAllWordsOption = 1U << 16,    // --all-words
  kFoldsOption = 1U << 17,       // --folds=K
  kSeedOption = 1U << 18,        // --seed=N
  kKeepOption = 1U << 19,        // --keep=DIR
  kTsvOption = 1U << 20,         // --tsv
  kBudgetOption = 1U << 21,      // --budget=SECONDS
  kRoundsOption = 1U << 22,      // --rounds=N
  kLibhyphenOption = 1U << 23,   // --libhyphen
  kShorterOption = 1U << 24,     // --shorter
};

// The options of a generation from a hyphenated list, which generate and
// the commands built on it take.
constexpr std::uint32_t kGenerationOptions = kPatternsOption | kLeftOption | kRightOption |
                                             kTranslateOption | kParamsOption | kLevelOption |
                                             kFirstLevelOption | kJobsOption | kQuietOption;

// Plain TeX's \lefthyphenmin and \righthyphenmin.
constexpr unsigned kDefaultLeftMinimum = 2;
constexpr unsigned kDefaultRightMinimum = 3;
// The largest number --left and --right take.
constexpr unsigned kLargestMinimum = 999;
// The longest text --mark takes, in bytes.
constexpr std::size_t kLongestMark = 16;
// The most threads --jobs takes.
constexpr unsigned kMostJobs = 1024;
// The most folds --folds takes; a list has to have as many lines.
constexpr unsigned kMostFolds = 0xFFFFFFFFU;
// The largest --seed, and the largest --budget and --rounds.
constexpr unsigned kLargestSeed = 0xFFFFFFFFU;
constexpr unsigned kLargestBudget = 1000000;

// The numbers --left and --right take on a command: TeX's rules take 0 to
// kLargestMinimum, a generation what patgen takes.
struct MinimumRange {
  unsigned smallest;
  unsigned largest;
};
constexpr MinimumRange kTexMinimumRange = {0, kLargestMinimum};
constexpr MinimumRange kGenerationMinimumRange = {1, 14};

// What the options of a command line asked for.
struct CommandOptions {
  const char* patterns = nullptr;    // nullptr: the file hyphtest opens
  const char* exceptions = nullptr;  // nullptr: none but the source's own
  const char* mark = "-";            // what stands at a hyphen, for TeX's rules
  const char* to = nullptr;          // nullptr: the tester's layout
  const char* output = nullptr;      // nullptr: standard output
  const char* list_file = nullptr;   // --list=FILE; nullptr: none given
  const char* translate = nullptr;
  const char* params = nullptr;
  std::vector<generation::LevelParameters> levels;
  bool tex = false;
  bool libhyphen = false;
  bool both = false;
  bool list = false;  // --list, with or without a file
  bool quiet = false;
  bool all_words = false;
  bool shorter = false;  // prune may cut patterns shorter
  unsigned left = kDefaultLeftMinimum;
  unsigned right = kDefaultRightMinimum;
  unsigned first_level = 0;  // 0: not given
  unsigned jobs = 0;         // 0: not given
  unsigned folds = 0;        // 0: not given
  unsigned seed = 1;
  const char* keep = nullptr;
  bool tsv = false;
  unsigned budget = 60;  // seconds
  unsigned rounds = 0;   // 0: as many as the budget allows
  bool left_given = false;
  bool right_given = false;
  bool mark_given = false;
};

// Reads args: the options among accepted into options, everything else into
// operands, in order ("--" ends the options, "-" is an operand).  --left and
// --right take numbers in minimums.  Returns an exit status when the command
// is done: 0 after writing its help for "--help" or "-h", 2 after a usage
// error; nothing when it is to go on.
std::optional<int> parse_command_options(const Subcommand& command, Arguments args,
                                         std::uint32_t accepted, CommandOptions& options,
                                         std::vector<const char*>& operands,
                                         MinimumRange minimums = kTexMinimumRange);

// Writes "hyphpat COMMAND: MESSAGE (see hyphpat COMMAND --help)" as one line
// to standard error and returns 2.
int usage_error(const Subcommand& command, std::string_view message);

// A help text joined at compile time from pieces, so that commands that
// take the same options share their help lines.  Use .data().
template <std::size_t... Sizes>
constexpr auto joined_text(const char (&... pieces)[Sizes]) {
  std::array<char, (Sizes + ...) - sizeof...(Sizes) + 1> text{};
  std::size_t at = 0;
  for (std::string_view piece : {std::string_view(pieces, Sizes - 1)...}) {
    for (char c : piece)
      text[at++] = c;
  }
  return text;
}

// The help lines of a generation's options, for generate and the commands
// built on it: the levels and inputs, then the threads and the report.
inline constexpr char kGenerationLevelsHelp[] =
    "  --level=LO-HI:G,B,T  one level: pattern lengths LO to HI, good weight G, bad\n"
    "                       weight B, threshold T; repeat for each level, in order\n"
    "  --first-level=N      the first level generated (default: one above the\n"
    "                       highest value of the starting patterns)\n"
    "  --params=FILE        the answers patgen reads at its terminal, in place of\n"
    "                       --level: hyph_start hyph_finish, each level's lengths and\n"
    "                       weights, then y or n; y writes pattmp.N here\n"
    "  -p FILE, --patterns=FILE  starting patterns, in patgen's pattern file layout\n"
    "                       or a TeX source's \\patterns{...}\n"
    "  --translate=FILE     patgen's translate file: minimums, hyphen characters\n"
    "                       and letters\n"
    "  --left=N, --right=N  left and right hyphen minimums, 1 to 14 (default 2 and\n"
    "                       3, or the translate file's, or those of the starting\n"
    "                       patterns' header: hyph-utf8's hyphenmins, generation\n"
    "                       else typesetting)\n";
inline constexpr char kGenerationReportHelp[] =
    "  --jobs=N             threads, 1 to 1024 (default: the cores available); the\n"
    "                       patterns do not depend on it\n"
    "  --quiet              report nothing but errors\n";
