// The word commands by libhyphen's rules (--libhyphen): the .dic file
// loaded, and words in UTF-8 handed to it in the file's charset.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "libhyphen_rules/dic_file.h"
#include "libhyphen_rules/dic_hyphenate.h"

// A .dic and the minimums the command hyphenates with.  Large: keep it in
// static storage.
struct DicRules {
  std::string shown;  // the file's name in messages
  libhyphen_rules::DicFile file;
  libhyphen_rules::DicMinimums minimums;
  bool third = false;  // --left or --right: hnj_hyphen_hyphenate3's minimums
  libhyphen_rules::DicHyphens hyphens;
  char word[libhyphen_rules::kDicLongestWord];  // the word in the file's charset
  std::size_t word_length = 0;
};

// Reads the .dic that options name into rules; says why on standard error
// and returns false when it cannot be read or its charset is none we can
// translate words into.
bool load_dic_rules(const Subcommand& command, const CommandOptions& options, DicRules& rules);

// What became of a word handed to the rules.
enum class DicWordStatus { hyphenated, not_in_charset, too_long };

// Hands the UTF-8 text to the rules: rules.word and rules.hyphens hold the
// result when it is hyphenated.
DicWordStatus dic_hyphenate_text(DicRules& rules, std::string_view text);

// Writes the hyphenated word of rules back as UTF-8 with mark at each
// hyphen and the changes made.
void write_dic_hyphenated(OutputStream& out, const DicRules& rules, std::string_view mark);

// The word of rules as UTF-8 text, the changes made and "-" at each hyphen.
std::string dic_hyphenated_text(const DicRules& rules);

// The help line of --libhyphen.
inline constexpr char kLibhyphenHelp[] =
    "  --libhyphen               libhyphen's rules: FILE is a LibreOffice .dic\n"
    "                            (its charset, minimums, two levels and\n"
    "                            non-standard changes); --left and --right give\n"
    "                            hnj_hyphen_hyphenate3's minimums\n";
