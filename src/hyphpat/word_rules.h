// The rule sets of the word commands (trace, hyphenate, score): the
// tester's, over its own tables, and TeX's, over a TexPatternSet, both
// loaded from the pattern file that the options name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hyphpat/dic_rules.h"
#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "sources/pattern_source.h"
#include "tester_rules/tester_rules.h"
#include "tex_rules/tex_hyphenate.h"
#include "tex_rules/tex_patterns.h"

// The options every word command takes.
constexpr unsigned kWordRuleOptions = kPatternsOption | kTexOption | kLeftOption | kRightOption |
                                      kExceptionsOption | kMarkOption | kLibhyphenOption;

// The help lines of the options the word commands share: the pattern file
// and rule set, then TeX's minimums and exceptions (trace has --both
// between them), and the exit status of trace and hyphenate.
inline constexpr char kPatternsHelp[] =
    "  -p FILE, --patterns=FILE  the pattern file (default: the txhyphen.dat that\n"
    "                            hyphtest opens in the current folder)\n"
    "  --tex                     TeX's rules: FILE is a TeX source or a list of\n"
    "                            patterns in any order, UTF-8; the letters are\n"
    "                            Unicode's letters and marks and the other\n"
    "                            characters of the patterns and exceptions (such\n"
    "                            as ' or -), each as its simple lower case\n";
inline constexpr char kMinimumsHelp[] =
    "  --left=N, --right=N       TeX's \\lefthyphenmin and \\righthyphenmin\n"
    "                            (default 2 and 3)\n"
    "  --exceptions=FILE         more exceptions for TeX's rules, one a line\n"
    "  --mark=TEXT               the text at each hyphen by TeX's rules, 1 to 16\n"
    "                            bytes (default \"-\"); a word that holds it is\n"
    "                            ambiguous without another mark\n";
inline constexpr char kWriterExitHelp[] =
    "Exit status: 0 when all went well, 2 for a usage error or a file that cannot\n"
    "be read or written.\n";

// What a word command takes beyond kWordRuleOptions, and how many operands,
// with the usage error for too few and too many.
struct WordCommandForm {
  unsigned options;
  std::size_t fewest;
  std::size_t most;
  const char* too_few;
  const char* too_many;
};

// Where a minimum of TeX's rules comes from.
enum class MinimumOrigin : std::uint8_t {
  option,  // --left or --right, or their default
  header,  // the pattern file's header (hyph-utf8's hyphenmins)
};

// What a word command works with.  Large: keep it in static storage.
struct WordRules {
  bool tester;        // the tester's rules are asked for
  bool tex;           // TeX's rules are asked for
  bool libhyphen;     // libhyphen's rules are asked for (and neither of the others)
  std::string shown;  // the pattern file's name in messages
  tester_rules::TesterPatterns tester_patterns;
  tex_rules::TexPatternSet tex_patterns;
  tex_rules::TexMinimums minimums;
  MinimumOrigin left_from = MinimumOrigin::option;
  MinimumOrigin right_from = MinimumOrigin::option;
  const char* header_kind = nullptr;  // the header's kind of minimums taken
  // The comment lines that open the pattern file, each behind its "%".
  std::vector<std::string> header;
  std::string_view mark;  // what marks a hyphen by TeX's rules: --mark's text, a NUL behind
  std::size_t source_exceptions = 0;  // the first exceptions, from the pattern file
  bool refused = false;               // TeX refused something the files hold
  DicRules dic;
};

// Loads the pattern file (and the exceptions) that options name, for the
// rule sets they ask for: the tester's without --tex, TeX's with it, both
// with --both where the command takes it.  Says why on standard error and
// returns false when a file cannot be read or TeX would refuse a pattern.
bool load_word_rules(const Subcommand& command, const CommandOptions& options, WordRules& rules);

// Loads TeX's rule set as load_word_rules does, from the bytes of a pattern
// source in memory, shown in messages as shown, with the minimums and the
// exceptions file that options give; rules start empty.
bool load_tex_rules_from(const Subcommand& command, const CommandOptions& options,
                         std::string_view shown, std::vector<unsigned char>&& bytes,
                         WordRules& rules);

// Takes the minimums of TeX's rules: --left and --right where given, else
// those of the pattern file's header (typesetting, else generation), else
// the defaults.
void take_minimums(const CommandOptions& options, const sources::SourceMinimums& header,
                   WordRules& rules);

// How messages name a minimum taken: "--left=2", or "left: 2 of FILE's
// hyphenmins (typesetting)".
std::string minimum_shown(const WordRules& rules, bool left);

// Reads a word command's command line as form says and loads the rules it
// asks for.  Returns the exit status when the command is done (its help
// written, a usage error, a file that cannot be read); nothing when it is to
// go on.
std::optional<int> start_word_command(const Subcommand& command, Arguments args,
                                      const WordCommandForm& form, CommandOptions& options,
                                      std::vector<const char*>& operands, WordRules& rules);

// Writes input to out with the mark in front of each byte that hyphens name.
void write_tex_hyphenated(OutputStream& out, std::string_view input,
                          const tex_rules::TexHyphens& hyphens, std::string_view mark);
