// The rule sets of the word commands (trace, hyphenate, score): the
// tester's, over its own tables, and TeX's, over a TexPatternSet, both
// loaded from the pattern file that the options name.
#pragma once

#include <string>
#include <string_view>

#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "hyphpat/tester_rules.h"
#include "tex_rules/tex_hyphenate.h"
#include "tex_rules/tex_patterns.h"

// The options every word command takes.
constexpr unsigned kWordRuleOptions =
    kPatternsOption | kTexOption | kLeftOption | kRightOption | kExceptionsOption;

// What a word command works with.  Large: keep it in static storage.
struct WordRules {
  bool tester;        // the tester's rules are asked for
  bool tex;           // TeX's rules are asked for
  std::string shown;  // the pattern file's name in messages
  TesterPatterns tester_patterns;
  TexPatternSet tex_patterns;
  TexMinimums minimums;
};

// Loads the pattern file (and the exceptions) that options name, for the
// rule sets they ask for: the tester's without --tex, TeX's with it, both
// with --both where the command takes it.  Says why on standard error and
// returns false when a file cannot be read or TeX would refuse a pattern.
bool load_word_rules(const Subcommand& command, const WordOptions& options, WordRules& rules);

// Writes input to out with a "-" in front of each byte that hyphens name.
void write_tex_hyphenated(OutputStream& out, std::string_view input, const TexHyphens& hyphens);
