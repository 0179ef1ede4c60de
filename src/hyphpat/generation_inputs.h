// The inputs of a generation as generate's options name them, read for
// generate and the commands that generate as it does.
#pragma once

#include <optional>

#include "generate/list_generation.h"
#include "generate/readers.h"
#include "hyphpat/options.h"
#include "hyphpat/subcommands.h"

// Reads the translate file, the starting patterns and the parameters that
// options name into start, with the levels and minimums in force, as
// generate reads them; parameters holds what the parameters file said.
// Returns an exit status when the command cannot go on (said).
std::optional<int> read_generation_start(const Subcommand& self, const CommandOptions& options,
                                         generation::GenerationStart& start,
                                         generation::Parameters& parameters);

// Says the fault of an input compiler style ("hyphpat COMMAND: FILE:LINE:
// error: ..."); returns status.
int report_input_fault(const Subcommand& self, const generation::InputFault& fault, int status);
