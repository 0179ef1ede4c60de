// hyphpat check: where a pattern file breaks the tester's file rules, and
// what the tester makes of it.
#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"

namespace {

constexpr char kCheckHelp[] =
    "Usage: hyphpat check [FILE]\n"
    "Reads FILE as hyphtest reads its pattern file (the first 32,002 bytes) and\n"
    "reports, as FILE:LINE: error: or FILE:LINE: warning:, each place where it\n"
    "breaks the file rules and what the tester does there; then a summary.\n"
    "FILE defaults to the txhyphen.dat that hyphtest opens in the current folder;\n"
    "\"-\" is standard input.\n"
    "\n"
    "Exit status: 0 when there is no error, 1 when there is one, 2 for a usage\n"
    "error or a file that cannot be read.\n";

int run_check(const Subcommand& self, Arguments args);

}  // namespace

const Subcommand kCheckCommand = {"check", "report where a pattern file breaks the tester's rules",
                                  kCheckHelp, run_check};

namespace {

// Checks the file named by the one operand, or the tester's own.
int run_check(const Subcommand& self, Arguments args) {
  WordOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status = parse_word_options(self, args, 0, options, operands))
    return *status;
  if (operands.size() > 1)
    return usage_error(self, "too many files");
  std::vector<unsigned char> bytes;
  bool read = operands.empty() ? read_tester_file(bytes) : read_whole_file(operands[0], bytes);
  if (!read)
    return kExitTrouble;
  report_error("check: not built yet");
  return kExitTrouble;
}

}  // namespace
