// hyphpat prune: the fewest of a pattern file's patterns that give every
// word of a list the answer the whole file gives it by TeX's rules.
#include "tuning/prune.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "hyphpat/word_rules.h"
#include "sources/line_ends.h"

using namespace tex_rules;
using namespace tuning;

namespace {

// Parses the command line, loads the given patterns under TeX's rules and reads the word list into
// one buffer of bare words. prune_patterns then picks the patterns to keep, and pruned_file turns
// them into the text of the new file. That text is loaded back into a second rule set, whose
// answers are compared with the first's for the words of the list. Only when they agree is the
// output written. The words are views into the buffer, so it has to outlive the pruning, the
// comparison and the message that names a differing word.
constexpr auto kPruneHelp = joined_text(
    "Usage: hyphpat prune -p PATTERNS -o OUT [OPTIONS] WORDS\n"
    "Writes to OUT the fewest of the patterns of PATTERNS (a TeX source or a list of\n"
    "patterns, read by TeX's rules), digits dropped where they count for nothing,\n"
    "that give every word of WORDS, one a line, exactly the answer PATTERNS gives it\n"
    "by TeX's rules with the same minimums and exceptions.  Hyphens in WORDS are\n"
    "passed over, so a hyphenated list will do; empty lines and lines starting with\n"
    "\"%\" are too.  Words outside WORDS may be hyphenated otherwise by OUT.  OUT is\n"
    "a list of patterns, or a TeX source with \\patterns and \\hyphenation when\n"
    "PATTERNS has exceptions, behind the comments that open PATTERNS.  Says how\n"
    "many patterns it kept; the answers of OUT are checked word by word before it\n"
    "is written.\n"
    "\n"
    "Options:\n"
    "  -p FILE, --patterns=FILE  the patterns to prune\n"
    "  -o FILE, --output=FILE    where the patterns kept go (\"-\": standard output)\n"
    "  --shorter                 may also keep a pattern cut shorter by a character\n"
    "                            where it stands for several of PATTERNS' patterns\n",
    kMinimumsHelp,
    "\n"
    "Exit status: 0 when all went well, 2 for a usage error or a file that cannot\n"
    "be read or written, or patterns TeX would refuse.  OUT is written whole or not\n"
    "at all.\n");

constexpr std::uint32_t kPruneOptions = kPatternsOption | kLeftOption | kRightOption |
                                        kExceptionsOption | kOutputOption | kShorterOption;

int run_prune(const Subcommand& self, Arguments args);
void read_words(const std::vector<unsigned char>& bytes, std::string& bare,
                std::vector<std::string_view>& words);
std::string pruned_file(const WordRules& rules, const PrunedPatterns& pruned);

}  // namespace

// run_prune is declared in the unnamed namespace above so that this entry can point to it before
// its definition.
const Subcommand kPruneCommand = {"prune", "keep the fewest patterns that answer a list alike",
                                  kPruneHelp.data(), run_prune};

namespace {

// Each early return comes before write_whole_file, so a usage error, a failed load or a failed
// comparison leaves OUT untouched.
int run_prune(const Subcommand& self, Arguments args) {
  CommandOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status =
          parse_command_options(self, args, kPruneOptions, options, operands))
    return *status;
  if (operands.size() != 1)
    return usage_error(self, operands.empty() ? "no word list given" : "more than one word list");
  if (options.patterns == nullptr)
    return usage_error(self, "no -p PATTERNS given");
  if (options.output == nullptr)
    return usage_error(self, "no -o OUT given");
  // Set before the first load, and options goes unchanged to the second, so both rule sets are
  // read the same way.
  options.tex = true;
  // Large: on the heap, the patterns given and those kept.
  auto given_rules = std::make_unique<WordRules>();
  // A second full set, since the comparison needs the given and the kept patterns at the same
  // time.
  auto kept_rules = std::make_unique<WordRules>();
  WordRules& given = *given_rules;
  WordRules& kept = *kept_rules;
  if (!load_word_rules(self, options, given))
    return kExitTrouble;
  std::vector<unsigned char> bytes;
  // A path of "-" reads the list from standard input; read_whole_file has already reported a
  // failure.
  if (!read_whole_file(operands[0], bytes))
    return kExitTrouble;
  // Owns the characters that words points into: it must not be changed or destroyed while words is
  // in use.
  std::string bare;
  std::vector<std::string_view> words;
  read_words(bytes, bare, words);

  PrunedPatterns pruned;
  prune_patterns(given.tex_patterns, words, given.minimums,
                 options.shorter ? PruneShorter::yes : PruneShorter::no, pruned);
  // The check below loads these very bytes, so it covers the layout made by pruned_file as well as
  // the choice of patterns.
  std::string out = pruned_file(given, pruned);
  // What is written answers every word as the patterns given do, or
  // nothing is written.
  if (!load_tex_rules_from(self, options, "the patterns kept",
                           std::vector<unsigned char>(out.begin(), out.end()), kept))
    return kExitTrouble;
  std::size_t differs =
      first_different_word(given.tex_patterns, kept.tex_patterns, words, given.minimums);
  // words.size() stands for no difference; a smaller value is the index of the word to name.
  if (differs != words.size()) {
    report_line("hyphpat prune: the patterns kept would answer '" + std::string(words[differs]) +
                "' otherwise; nothing written");
    return kExitTrouble;
  }
  if (!write_whole_file(options.output, out))
    return kExitTrouble;
  // With OUT as "-" the patterns may still sit in the buffer, so a failed write has to show here,
  // before the line below claims success.
  if (!flush_output(standard_output))
    return kExitTrouble;
  // Goes to standard error, so it doesn't mix with patterns written to standard output.
  report_line("hyphpat prune: kept " + std::to_string(pruned.texts.size()) + " of " +
              std::to_string(tex_pattern_count(given.tex_patterns)) + " patterns (" +
              (pruned.shortened > 0 ? std::to_string(pruned.shortened) + " of them cut shorter, "
                                    : std::string()) +
              std::to_string(pruned.lowered) + " digits dropped from those kept); every word of " +
              operands[0] + " keeps its answer, words outside it may not");
  return kExitSuccess;
}

// Reads the words, one a line, their hyphens taken out, into bare.
void read_words(const std::vector<unsigned char>& bytes, std::string& bare,
                std::vector<std::string_view>& words) {
  std::vector<std::size_t> ends;
  // bare takes only bytes of the input, so it never outgrows this room.
  bare.reserve(bytes.size());
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::size_t at = 0;
  std::string_view line;
  while (sources::next_line_of(text, at, line)) {
    // The test sees the raw line, before hyphens go: a line of hyphens alone passes it and becomes
    // an empty word.
    if (!line.empty() && line[0] != '%') {
      for (char c : line) {
        if (c != '-')
          bare += c;
      }
      // Offsets are kept until bare is complete: "ta-ble" and "so" give "tableso" with ends 5 and
      // 7.
      ends.push_back(bare.size());
    }
  }
  std::size_t from = 0;
  for (std::size_t end : ends) {
    // Nothing separates the words in bare, so a view's length alone ends it: here 0 to 5, then 5
    // to 7.
    words.emplace_back(bare.data() + from, end - from);
    from = end;
  }
}

// The file of the patterns kept, behind the comments that open the file
// given.
std::string pruned_file(const WordRules& rules, const PrunedPatterns& pruned) {
  const TexPatternSet& set = rules.tex_patterns;
  std::string out;
  for (const std::string& line : rules.header)
    out += "%" + line + "\n";
  // Without exceptions the output stays a plain list, one pattern a line; with them both groups
  // need their TeX commands.
  bool exceptions = rules.source_exceptions > 0;
  if (exceptions)
    out += "\\patterns{\n";
  for (const std::string& text : pruned.texts)
    out += text + "\n";
  if (exceptions) {
    out += "}\n\\hyphenation{\n";
    // Takes the exceptions numbered from 0 up to source_exceptions, so the set must hold the
    // source's own ones first.
    for (std::size_t e = 0; e < rules.source_exceptions; e++)
      out += std::string(tex_exception_text(set, static_cast<std::uint32_t>(e)).text) + "\n";
    out += "}\n";
  }
  return out;
}

}  // namespace
