// generate's options and the reading of the inputs they name, shared by
// the commands that generate as generate does.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generate/list_generation.h"
#include "generate/readers.h"
#include "hyphpat/subcommands.h"

// What generate's options asked for.
struct GenerateOptions {
  const char* dictionary = nullptr;
  const char* patterns = nullptr;
  const char* translate = nullptr;
  const char* params = nullptr;
  const char* output = "-";
  const char* list = nullptr;
  std::vector<LevelParameters> levels;
  unsigned first_level = 0;  // 0: one above the starting patterns
  unsigned left = 0;         // 0: not given
  unsigned right = 0;
  unsigned jobs = 0;  // 0: the cores available
  bool quiet = false;
};

// An option of a command beside generate's: its name after "--", and
// whether it takes a value.
struct CommandOption {
  const char* name;
  bool valued;
};

// Which of generate's options a command takes, and its own.
struct GenerateForm {
  bool levels = true;   // --level, --first-level, --params, -p; one of the first two needed
  bool outputs = true;  // -o, --list, --quiet
  std::span<const CommandOption> own;
  // Takes an own option's value (null for one without); returns what is
  // wrong with it, or nothing.
  void* context = nullptr;
  std::string (*take)(void* context, std::string_view name, const char* value) = nullptr;
  const char* operand = "dictionary";  // the one operand, in messages
};

// Reads the command line into options as form says; returns an exit status
// when the command is done (help, or a usage error).
std::optional<int> parse_generate_options(const Subcommand& self, Arguments args,
                                          const GenerateForm& form, GenerateOptions& options);

// Reads the translate file, the starting patterns and the parameters that
// options name into start, with the levels and minimums in force, as
// generate reads them; parameters holds what the parameters file said.
// Returns an exit status when the command cannot go on (said).
std::optional<int> read_generation_start(const Subcommand& self, const GenerateOptions& options,
                                         GenerationStart& start, Parameters& parameters);

// Says the fault of an input compiler style ("hyphpat COMMAND: FILE:LINE:
// error: ..."); returns status.
int report_input_fault(const Subcommand& self, const InputFault& fault, int status);
