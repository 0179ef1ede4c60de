// hyphpat hyphenate: a filter that writes each word back with its hyphens.
#include <cstring>
#include <string_view>

#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "hyphpat/word_rules.h"

namespace {

constexpr char kHyphenateHelp[] =
    "Usage: hyphpat hyphenate [OPTIONS] [WORD...]\n"
    "Writes each WORD, or else each line of standard input, back on a line of its\n"
    "own with a \"-\" at each hyphen: one output line for each input line, LF line\n"
    "ends, nothing else on standard output.\n"
    "\n"
    "By the tester's rules a line is exactly the result line that hyphtest writes\n"
    "for it as typed (its first 127 bytes, at most 40 characters shown); a line\n"
    "hyphtest would not answer is written back as it was typed.  By TeX's rules\n"
    "the first run of letters is hyphenated, at most 63 of them, and the rest of\n"
    "the line stands as it is.\n"
    "\n"
    "Options:\n"
    "  -p FILE, --patterns=FILE  the pattern file (default: the txhyphen.dat that\n"
    "                            hyphtest opens in the current folder)\n"
    "  --tex                     TeX's rules: FILE is a TeX source or a list of\n"
    "                            patterns in any order, UTF-8\n"
    "  --left=N, --right=N       TeX's \\lefthyphenmin and \\righthyphenmin\n"
    "                            (default 2 and 3)\n"
    "  --exceptions=FILE         more exceptions for TeX's rules, one a line\n"
    "\n"
    "Exit status: 0 when all went well, 2 for a usage error or a file that cannot\n"
    "be read or written.\n";

// Lines up to this length are laid out in the output buffer in one piece.
constexpr std::size_t kLaidOutLength = 4096;

int run_hyphenate(const Subcommand& self, Arguments args);
void hyphenate_line(const WordRules& rules, const unsigned char* line, std::size_t length,
                    bool line_feed);

// The rule set, in static storage for its size.
WordRules rules;

}  // namespace

const Subcommand kHyphenateCommand = {
    "hyphenate", "write words back with their hyphens, as a filter", kHyphenateHelp, run_hyphenate};

namespace {

// Hyphenates the words given, or else every line of standard input.
int run_hyphenate(const Subcommand& self, Arguments args) {
  WordOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status =
          parse_word_options(self, args, kWordRuleOptions, options, operands))
    return *status;
  if (!load_word_rules(self, options, rules))
    return kExitTrouble;

  if (!operands.empty()) {
    // A word given is taken as that word typed and Enter: a LF in it ends a
    // line there.
    for (const char* word : operands) {
      std::string_view rest(word);
      do {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        hyphenate_line(rules, reinterpret_cast<const unsigned char*>(line.data()), line.size(),
                       true);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (end == std::string_view::npos)
          break;
      } while (!rest.empty());
    }
    return kExitSuccess;
  }
  InputLineView line;
  for (;;) {
    LineRead read = read_input_line(line);
    if (read == LineRead::end)
      return kExitSuccess;
    if (read == LineRead::failed)
      return kExitTrouble;
    hyphenate_line(rules, line.bytes, line.length, line.line_feed);
  }
}

// Writes one line of input back with its hyphens and a LF.
void hyphenate_line(const WordRules& rules, const unsigned char* line, std::size_t length,
                    bool line_feed) {
  if (rules.tex) {
    TexHyphens hyphens;
    std::string_view input(reinterpret_cast<const char*>(line), length);
    // A CR of a CR LF belongs to the line end, not to the word.
    if (line_feed && !input.empty() && input.back() == '\r')
      input.remove_suffix(1);
    tex_hyphenate(rules.tex_patterns, input, rules.minimums, hyphens);
    // A line of the usual length is laid out in the output buffer itself.
    if (input.size() <= kLaidOutLength) {
      unsigned char* out = reserve_output(standard_output, input.size() + kTexHyphenRoom + 1);
      std::size_t out_length = tex_write_hyphenated(input, hyphens, reinterpret_cast<char*>(out));
      out[out_length] = '\n';
      commit_output(standard_output, out + out_length + 1);
      return;
    }
    write_tex_hyphenated(standard_output, input, hyphens);
    write_byte(standard_output, '\n');
    return;
  }
  // The result line is laid out in the output buffer itself.
  unsigned char* result = reserve_output(standard_output, kResultLineRoom + 1);
  std::size_t result_length = 0;
  if (tester_result_line(rules.tester_patterns, line, length, line_feed, result, result_length)) {
    result[result_length] = '\n';
    commit_output(standard_output, result + result_length + 1);
    return;
  }
  // Not answered by the tester: the line as it was typed, without its line end.
  if (line_feed && length > 0 && line[length - 1] == '\r')
    length--;
  write_bytes(standard_output, line, length);
  write_byte(standard_output, '\n');
}

}  // namespace
