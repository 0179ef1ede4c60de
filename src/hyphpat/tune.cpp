// hyphpat tune: a search of the levels for the trade-off between the
// patterns' number and the errors on held-out words, each set of levels
// measured as evaluate measures it.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "generate/engine.h"
#include "hyphpat/fold_measure.h"
#include "hyphpat/fold_scorer.h"
#include "hyphpat/generation_inputs.h"
#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "tuning/search.h"

#ifdef _WIN32
#include <io.h>
// Descriptor 2 is standard error. The comparison turns the int into a bool, which the braces that
// fill TuneState need: they accept no narrowing from int.
#define standard_error_is_terminal() (_isatty(2) != 0)
#else
#include <unistd.h>
#define standard_error_is_terminal() (isatty(2) != 0)
#endif

using namespace generation;
using namespace tuning;

namespace {

// The defaults and round sizes quoted here are plain text, tied to no constant in this array, so a
// change to the parsing or the search has to be carried over by hand.
constexpr char kTuneHelp[] =
    "Usage: hyphpat tune --folds=K [OPTIONS] LIST\n"
    "Searches the levels of a generation (how many, each level's pattern lengths,\n"
    "good weight, bad weight and threshold) for the trade-off between the number of\n"
    "patterns and the errors on held-out words, within a budget of time.  Each set\n"
    "of levels is measured as hyphpat evaluate measures it with the same folds and\n"
    "seed.  Writes the Pareto front: no row has both more patterns and more bad +\n"
    "missed than another.\n"
    "The search goes in rounds of six sets (the first of fourteen), each made from\n"
    "the best found so far; what a round tries depends only on the seed and the\n"
    "rounds before, and a round cut by the budget is dropped (the first always\n"
    "runs whole).  So the same seed and number of rounds give the same front\n"
    "anywhere; --rounds=N fixes it, as the last line says.\n"
    "\n"
    "Options:\n"
    "  --folds=K            the number of folds, from 2 to the number of lines\n"
    "  --seed=N             the folds and the search (default 1)\n"
    "  --budget=SECONDS     the time to search (default 60)\n"
    "  --rounds=N           stop after N rounds, within the budget\n"
    "  --tsv                a tab-separated table: patterns (the folds' mean), bad,\n"
    "                       missed (held out, summed), levels (the --level values)\n"
    "  --translate=FILE     patgen's translate file: minimums, hyphen characters\n"
    "                       and letters\n"
    "  --left=N, --right=N  left and right hyphen minimums, 1 to 14 (default 2 and\n"
    "                       3, or the translate file's)\n"
    "  --jobs=N             threads in all, 1 to 1024 (default: the cores\n"
    "                       available); the front does not depend on it\n"
    "\n"
    "A progress line is shown when standard error is a terminal.\n"
    "Exit status: 0 when all went well, 1 when LIST or an input holds an error, 2\n"
    "for a usage error or a file that cannot be read.\n";

// The options this subcommand hands to the shared parser; they match the ones the help text lists,
// and a new option needs an entry in both.
constexpr std::uint32_t kTuneOptions = kFoldsOption | kSeedOption | kBudgetOption | kRoundsOption |
                                       kTsvOption | kTranslateOption | kLeftOption | kRightOption |
                                       kJobsOption;

// The clock of the budget, and the progress line.
struct TuneState {
  // On the steady clock, so that setting the system's time during a search neither shortens nor
  // stretches the budget.
  std::chrono::steady_clock::time_point deadline;
  bool terminal;
  // Set by show_round once it has written a line, and read by run_tune after the search to know
  // whether there is a line to erase.
  bool progress_shown;
};

int run_tune(const Subcommand& self, Arguments args);
bool out_of_time(void* context);
void show_round(void* context, unsigned rounds, const std::vector<MeasuredLevels>& measured,
                std::size_t front);
void write_front(const SearchOutcome& outcome, const CommandOptions& options);

}  // namespace

// Stands outside the unnamed namespace, and takes its external linkage from the extern declaration
// in subcommands.h; a const object is otherwise local to its source file.
const Subcommand kTuneCommand = {"tune", "search the levels for the fewest held-out errors",
                                 kTuneHelp, run_tune};

namespace {

// Checks the command line before it reads any input, then searches and writes the front. Each
// helper that returns an optional ends the command with that status when it holds one; an empty
// optional means go on.
int run_tune(const Subcommand& self, Arguments args) {
  CommandOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status = parse_command_options(self, args, kTuneOptions, options, operands,
                                                        kGenerationMinimumRange))
    return *status;
  if (operands.size() != 1)
    return usage_error(self, operands.empty() ? "no list given" : "more than one list");
  // Zero stands for an option not given, as the smallest number of folds is 2.
  if (options.folds == 0)
    return usage_error(self, "no --folds given");
  GenerationStart start;
  Parameters parameters;
  if (std::optional<int> status = read_generation_start(self, options, start, parameters))
    return *status;
  std::vector<unsigned char> bytes;
  FoldedList list;
  if (std::optional<int> status =
          read_folded_list(self, operands[0], start, options.folds, options.seed, bytes, list))
    return *status;

  // The budget starts here, after the inputs are read, so a long list takes nothing from the
  // search time: with --budget=60 the deadline is 60 seconds from this line.
  TuneState state{std::chrono::steady_clock::now() + std::chrono::seconds(options.budget),
                  standard_error_is_terminal(), false};
  SearchSettings settings;
  settings.seed = options.seed;
  settings.rounds = options.rounds;
  settings.measure.jobs = options.jobs != 0 ? options.jobs : available_cores();
  settings.measure.stop = out_of_time;
  // Both callbacks cast their void pointer back to TuneState, so both contexts must point to this
  // state, which lives on this stack frame until the search has returned.
  settings.measure.stop_context = &state;
  settings.round_done = show_round;
  settings.context = &state;
  SearchOutcome outcome;
  InputFault fault;
  MeasureEnd end = search_levels(list, start, settings,
                                 tex_fold_scorer(self, start.left, start.right), outcome, fault);
  // Returns to the line's start and erases it, so that a report or the front does not land behind
  // the progress text. Without a progress line, no escape bytes are written.
  if (state.progress_shown) {
    write_text(standard_error, "\r\033[K");
    flush_output(standard_error);
  }
  // Only a failed search stops here; one that ran out of budget still writes its front. A fault
  // found in the input is reported with the findings status, and a failure without one gives the
  // trouble status.
  if (end == MeasureEnd::failed)
    return fault.found ? report_input_fault(self, fault, kExitFindings) : kExitTrouble;
  write_front(outcome, options);
  return kExitSuccess;
}

// Whether the budget is spent.
bool out_of_time(void* context) {
  auto& state = *static_cast<TuneState*>(context);
  return std::chrono::steady_clock::now() >= state.deadline;
}

// Shows at a terminal how far the search has gone.
void show_round(void* context, unsigned rounds, const std::vector<MeasuredLevels>& measured,
                std::size_t front) {
  auto& state = *static_cast<TuneState*>(context);
  // Leaves progress_shown false, so a redirected standard error gets neither progress nor the
  // erasing sequence.
  if (!state.terminal)
    return;
  // The cast drops fractions, so 59.9 seconds show as 59. Past the deadline the difference is
  // negative, and the line shows 0 instead.
  auto left = std::chrono::duration_cast<std::chrono::seconds>(state.deadline -
                                                               std::chrono::steady_clock::now());
  char line[128];
  (void)std::snprintf(
      line, sizeof line, "\r\033[Ktune: round %u, %zu sets measured, %zu on the front, %lld s left",
      rounds, measured.size(), front, static_cast<long long>(left.count() > 0 ? left.count() : 0));
  write_text(standard_error, line);
  // The line has no line end, so it is flushed to appear at once; the next round overwrites it
  // from the start.
  flush_output(standard_error);
  state.progress_shown = true;
}

// Writes the front, as a table for people or tab-separated.
void write_front(const SearchOutcome& outcome, const CommandOptions& options) {
  // These are indices into outcome.measured, not rows.
  std::vector<std::size_t> front = pareto_front(outcome.measured);
  if (options.tsv) {
    write_text(standard_output, "patterns\tbad\tmissed\tlevels\n");
    for (std::size_t k : front) {
      const MeasuredLevels& row = outcome.measured[k];
      write_text(standard_output, std::to_string(row.patterns) + "\t" + std::to_string(row.bad) +
                                      "\t" + std::to_string(row.missed) + "\t" +
                                      levels_text(row.levels) + "\n");
    }
    // Ends before the summary, so that tab-separated output holds nothing but the header and its
    // rows.
    return;
  }
  write_text(standard_output, "patterns      bad   missed  bad+missed  levels\n");
  for (std::size_t k : front) {
    const MeasuredLevels& row = outcome.measured[k];
    // Holds the four numbers only; the levels, whose length varies, are appended as a string. The
    // widths match the header, so 120 bad and 300 missed put 420 under bad+missed.
    char line[64];
    (void)std::snprintf(line, sizeof line, "%8llu %8llu %8llu %11llu  ", row.patterns, row.bad,
                        row.missed, row.bad + row.missed);
    write_text(standard_output, line + levels_text(row.levels) + "\n");
  }
  // Names the rounds the search reports, not the --rounds given: if the budget ended it after 7,
  // the line says --rounds=7.
  write_text(standard_output,
             std::to_string(outcome.measured.size()) + " sets of levels measured in " +
                 std::to_string(outcome.rounds) + " rounds; the same front again: --rounds=" +
                 std::to_string(outcome.rounds) + " --seed=" + std::to_string(options.seed) +
                 ".  Each row's counts are evaluate's with its levels, --folds=" +
                 std::to_string(options.folds) + " --seed=" + std::to_string(options.seed) +
                 " (patterns the folds' mean, bad and missed held out, summed).\n");
}

}  // namespace
