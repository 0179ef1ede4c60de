// The table of subcommands and the program's own options.
#include "hyphpat/subcommands.h"

#include <cstring>
#include <string>

#include "hyphpat/streams.h"

namespace {

// Every subcommand, in the order the help lists them.
constexpr const Subcommand* kSubcommands[] = {
    &kCheckCommand, &kConvertCommand,  &kTraceCommand,    &kHyphenateCommand,
    &kScoreCommand, &kGenerateCommand, &kEvaluateCommand,
};

constexpr char kUsageHead[] =
    "Usage: hyphpat COMMAND [OPTIONS] [ARGUMENTS]\n"
    "       hyphpat --help | --version\n"
    "The pattern author's workbench beside hyphtest: checks and converts pattern\n"
    "files, and traces, hyphenates and scores words by the tester's rules and by\n"
    "TeX's, with the tester's own code.\n"
    "\n"
    "Commands:\n";

constexpr char kUsageTail[] =
    "\n"
    "Options:\n"
    "  --help     show this help; hyphpat COMMAND --help shows a command's\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 when all went well, 1 when a command found a fault, 2 for a\n"
    "usage error or a file that cannot be read or written.\n";

void write_program_help();
int program_usage_error(const std::string& message);

}  // namespace

int run_hyphpat(int argc, char** argv) {
  if (argc < 2)
    return finish_streams(program_usage_error("no command given"));
  const char* first = argv[1];
  if (std::strcmp(first, "--help") == 0) {
    write_program_help();
    return finish_streams(kExitSuccess);
  }
  if (std::strcmp(first, "--version") == 0) {
    write_text(standard_output, "hyphpat " HYPHTEST_VERSION "\n");
    return finish_streams(kExitSuccess);
  }
  if (first[0] == '-')
    return finish_streams(program_usage_error("unknown option '" + std::string(first) + "'"));
  for (const Subcommand* command : kSubcommands) {
    if (std::strcmp(first, command->name) == 0) {
      Arguments args(argv + 2, static_cast<std::size_t>(argc - 2));
      return finish_streams(command->run(*command, args));
    }
  }
  return finish_streams(program_usage_error("unknown command '" + std::string(first) + "'"));
}

namespace {

// Writes the program's help with one line for each subcommand.
void write_program_help() {
  write_text(standard_output, kUsageHead);
  for (const Subcommand* command : kSubcommands) {
    std::string line = "  ";
    line += command->name;
    line.resize(13, ' ');
    line += command->summary;
    line += '\n';
    write_text(standard_output, line);
  }
  write_text(standard_output, kUsageTail);
}

// Says what is wrong with the command line, in one line; returns 2.
int program_usage_error(const std::string& message) {
  report_error(message + " (see hyphpat --help)");
  return kExitTrouble;
}

}  // namespace
