// hyphpat convert: a TeX pattern source or a list in any order, written in
// the tester's layout.
#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"

namespace {

constexpr char kConvertHelp[] =
    "Usage: hyphpat convert [IN [OUT]]\n"
    "Reads a TeX pattern source (\\patterns{...}, % comments, patterns separated\n"
    "by white space; \\hyphenation{...} and other commands passed over) or a\n"
    "plain list in any order, and writes it in hyphtest's layout: word-start\n"
    "patterns first, then the others grouped by key letter a to z, one a line,\n"
    "LF line ends.  IN and OUT default to standard input and output; \"-\" names\n"
    "them too.\n"
    "\n"
    "Refuses, with IN:LINE: messages, what the tester cannot hold: letters other\n"
    "than a to z, two digits in a row.  Warns when the result is longer than the\n"
    "32,002 bytes the tester reads, when it has no z group, and when an\n"
    "exception list is dropped.\n"
    "\n"
    "Exit status: 0 when the file is written, 1 when the input is refused, 2 for\n"
    "a usage error or a file that cannot be read or written.\n";

int run_convert(const Subcommand& self, Arguments args);

}  // namespace

const Subcommand kConvertCommand = {"convert",
                                    "turn a TeX pattern source or a list into the tester's layout",
                                    kConvertHelp, run_convert};

namespace {

// Converts IN to OUT.
int run_convert(const Subcommand& self, Arguments args) {
  WordOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status = parse_word_options(self, args, 0, options, operands))
    return *status;
  if (operands.size() > 2)
    return usage_error(self, "too many files");
  std::vector<unsigned char> bytes;
  if (!read_whole_file(operands.empty() ? "-" : operands[0], bytes))
    return kExitTrouble;
  report_error("convert: not built yet");
  return kExitTrouble;
}

}  // namespace
