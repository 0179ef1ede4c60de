// hyphpat's subcommands: one table entry each, with its name, its one-line
// summary for the program's help, its own help text and its entry point.
#pragma once

#include <span>

// The arguments behind the subcommand's name.
using Arguments = std::span<char* const>;

// One subcommand of hyphpat.
struct Subcommand {
  const char* name;
  const char* summary;                                 // one line for "hyphpat --help"
  const char* help;                                    // the text of "hyphpat NAME --help"
  int (*run)(const Subcommand& self, Arguments args);  // returns the exit status
};

// Exit status: all went well, and for check and score, nothing was found.
constexpr int kExitSuccess = 0;
// Exit status: a finding (an error in a pattern file, a missed hyphen).
constexpr int kExitFindings = 1;
// Exit status: a usage error, or a file that cannot be read or written.
constexpr int kExitTrouble = 2;

// The subcommands, each defined in its own source file.
extern const Subcommand kCheckCommand;
extern const Subcommand kConvertCommand;
extern const Subcommand kEvaluateCommand;
extern const Subcommand kGenerateCommand;
extern const Subcommand kHyphenateCommand;
extern const Subcommand kPruneCommand;
extern const Subcommand kScoreCommand;
extern const Subcommand kTraceCommand;
extern const Subcommand kTuneCommand;

// Runs hyphpat with the command line of main; returns the exit status.
int run_hyphpat(int argc, char** argv);
