// The table of subcommands and the program's own options.
#include "hyphpat/subcommands.h"

#include <cstring>
#include <string>

#include "hyphpat/streams.h"

namespace {

// Every subcommand, in the order the help lists them.
constexpr const Subcommand* kSubcommands[] = {
    &kCheckCommand,    &kConvertCommand,  &kTraceCommand, &kHyphenateCommand, &kScoreCommand,
    &kGenerateCommand, &kEvaluateCommand, &kTuneCommand,  &kPruneCommand,
};

// The help is this head, one line for each entry of kSubcommands, then kUsageTail, so the list of
// commands is not repeated in the text here.
constexpr char kUsageHead[] =
    "Usage: hyphpat COMMAND [OPTIONS] [ARGUMENTS]\n"
    "       hyphpat help [COMMAND] | --help | --version\n"
    "The pattern author's workbench beside hyphtest: generates patterns from a\n"
    "hyphenated word list as patgen does, checks and converts pattern files, and\n"
    "traces, hyphenates and scores words by the tester's rules and by TeX's, with\n"
    "the tester's own code.\n"
    "\n"
    "Commands:\n";

constexpr char kUsageTail[] =
    "\n"
    "Options:\n"
    "  -h, --help  show this help; hyphpat help COMMAND, or hyphpat COMMAND\n"
    "              --help, shows a command's\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 when all went well, 1 when a command found a fault, 2 for a\n"
    "usage error or a file that cannot be read or written.\n";

// Declared ahead because run_hyphpat calls them before their definitions, which stand in the
// reopened unnamed namespace below.
const Subcommand* find_subcommand(const char* name);
int write_help(Arguments args);
void write_program_help();
int program_usage_error(const std::string& message);

}  // namespace

// Looks at the first argument only and leaves the rest to the command. Each return goes through
// finish_streams, which flushes the gathered output and turns the status into 2 when some was
// lost; a return around it could lose both.
int run_hyphpat(int argc, char** argv) {
  if (argc < 2)
    return finish_streams(program_usage_error("no command given"));
  const char* first = argv[1];
  if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
    write_program_help();
    return finish_streams(kExitSuccess);
  }
  // argc is at least 2 here, so argc - 2 cannot wrap when cast; a bare "help" gives an empty args.
  if (std::strcmp(first, "help") == 0)
    return finish_streams(write_help(Arguments(argv + 2, static_cast<std::size_t>(argc - 2))));
  if (std::strcmp(first, "--version") == 0) {
    write_text(standard_output, "hyphpat " HYPHTEST_VERSION "\n");
    return finish_streams(kExitSuccess);
  }
  // Must follow the tests for the known options, which start with a dash too. A lone "-" also ends
  // here, while an empty argument goes on to the lookup.
  if (first[0] == '-')
    return finish_streams(program_usage_error("unknown option '" + std::string(first) + "'"));
  if (const Subcommand* command = find_subcommand(first)) {
    Arguments args(argv + 2, static_cast<std::size_t>(argc - 2));
    // Set before the command runs, so that its errors start with its name; the usage errors above
    // and below keep the plain "hyphpat: ".
    set_reporting_command(command->name);
    return finish_streams(command->run(*command, args));
  }
  return finish_streams(program_usage_error("unknown command '" + std::string(first) + "'"));
}

namespace {

// The subcommand of the given name, or nullptr.
const Subcommand* find_subcommand(const char* name) {
  for (const Subcommand* command : kSubcommands) {
    if (std::strcmp(name, command->name) == 0)
      return command;
  }
  return nullptr;
}

// hyphpat help [COMMAND]: the program's help, or the command's as its
// --help writes it.  Returns the exit status.
int write_help(Arguments args) {
  if (args.empty()) {
    write_program_help();
    return kExitSuccess;
  }
  if (args.size() > 1)
    return program_usage_error("help takes one command, not " + std::to_string(args.size()));
  // Only names in the table are found, so "hyphpat help help" is an unknown command.
  const Subcommand* command = find_subcommand(args[0]);
  if (command == nullptr)
    return program_usage_error("unknown command '" + std::string(args[0]) + "'");
  write_text(standard_output, command->help);
  return kExitSuccess;
}

// Writes the program's help with one line for each subcommand.
void write_program_help() {
  write_text(standard_output, kUsageHead);
  for (const Subcommand* command : kSubcommands) {
    std::string line = "  ";
    line += command->name;
    // Pads the indent and name to 13 columns: a name of 5 letters fills 7 and gets 6 spaces.
    // resize also cuts, so a name over 11 letters would lose its end, and one of 11 would touch
    // its summary.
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
