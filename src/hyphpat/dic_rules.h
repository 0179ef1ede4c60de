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
#include "sources/diagnostics.h"

// A .dic and the minimums the command hyphenates with.  Large: keep it in
// static storage.
struct DicRules {
  std::string shown;  // the file's name in messages
  libhyphen_rules::DicFile file;
  libhyphen_rules::DicMinimums minimums;
  bool third = false;  // --left or --right: hnj_hyphen_hyphenate3's minimums
};

// A word handed to the rules: in the file's charset, and its hyphens.
// Large: keep it in static storage.
struct DicWord {
  char bytes[libhyphen_rules::kDicLongestWord];
  std::size_t length = 0;
  libhyphen_rules::DicHyphens hyphens;
};

// Reads the .dic that options name into rules; says why on standard error
// and returns false when it cannot be read or its charset is none we can
// translate words into.
bool load_dic_rules(const Subcommand& command, const CommandOptions& options, DicRules& rules);

// What became of a word handed to the rules.
enum class DicWordStatus { hyphenated, not_in_charset, too_long };

// Hyphenates the UTF-8 text by the rules into word.
DicWordStatus dic_hyphenate_text(const DicRules& rules, std::string_view text, DicWord& word);

// Writes the hyphenated word back as UTF-8 with mark at each hyphen and the
// changes made.
void write_dic_hyphenated(OutputStream& out, const DicRules& rules, const DicWord& word,
                          std::string_view mark);

// The hyphenated word as UTF-8 text, the changes made and "-" at each
// hyphen.
std::string dic_hyphenated_text(const DicRules& rules, const DicWord& word);

// Calls found with the byte offset in text (the UTF-8 text that word was
// made from) of each hyphen, a change's at the place of its hyphen.
template <typename Found>
void dic_hyphen_offsets(const DicRules& rules, const DicWord& word, std::string_view text,
                        Found&& found) {
  if (rules.file.charset.utf8) {
    for (std::size_t i = 0; i + 1 < word.length; i++) {
      if (((word.hyphens.values[i] - '0') & 1) != 0)
        found(i + 1);
    }
    return;
  }
  // A byte of the charset is a character of the text.
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < word.length; i++) {
    at++;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
      at++;
    if (((word.hyphens.values[i] - '0') & 1) != 0)
      found(at);
  }
}

// Writes how libhyphen's rules hyphenate the UTF-8 input, pass by pass.
void trace_dic_word(const DicRules& rules, std::string_view input);

// Checks the .dic's bytes into diagnostics; returns 1 when there is an
// error, else 0.
int check_dic_file(std::string_view bytes, sources::Diagnostics& diagnostics);

// The help line of --libhyphen.
inline constexpr char kLibhyphenHelp[] =
    "  --libhyphen               libhyphen's rules: FILE is a LibreOffice .dic\n"
    "                            (its charset, minimums, two levels and\n"
    "                            non-standard changes); --left and --right give\n"
    "                            hnj_hyphen_hyphenate3's minimums\n";
