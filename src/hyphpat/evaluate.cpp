// hyphpat evaluate: k-fold cross-validation of one generation.  The list's
// lines are split into folds; each fold's patterns are made by generate
// from the other lines and scored, as score --tex scores, on its own.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "generate/engine.h"
#include "hyphpat/fold_measure.h"
#include "hyphpat/fold_scorer.h"
#include "hyphpat/generation_inputs.h"
#include "hyphpat/options.h"
#include "hyphpat/streams.h"
#include "hyphpat/subcommands.h"
#include "tuning/folds.h"

using namespace generation;
using namespace tuning;

namespace {

// Runs the evaluate command from its arguments to its printed result. run_evaluate checks the
// options, reads the generation's start and the folded list, and hands both to measure_levels,
// which fills one FoldOutcome for each fold. Those outcomes are the single source for everything
// after: the kept files, and then either write_table or write_tsv, which both add the folds up
// through sum_folds. The result is printed only once the kept files have been written, so a failed
// write leaves no table on standard output.
constexpr char kEvaluateHelp[] =
    "Usage: hyphpat evaluate --folds=K [OPTIONS] [GENERATE OPTIONS] LIST\n"
    "Cross-validates a generation: splits the lines of LIST (hyphenated words in\n"
    "patgen's layout) into K folds of nearly equal size, makes each fold's patterns\n"
    "from the lines of the other folds, in the list's order, exactly as hyphpat\n"
    "generate makes them with the same options, and scores them on the fold's own\n"
    "lines as hyphpat score --tex counts them with the same minimums.  Prints the\n"
    "folds, their patterns and bytes, the held-out counts and shares beside those\n"
    "on the training lines, and the totals.  The folds are made side by side.\n"
    "\n"
    "Options:\n"
    "  --folds=K            the number of folds, from 2 to the number of lines\n"
    "  --seed=N             which lines go to which fold (default 1): the same seed\n"
    "                       gives the same folds on every machine\n"
    "  --keep=DIR           write DIR/N.train, DIR/N.test and DIR/N.pat for each\n"
    "                       fold N (from 1), making the folder DIR if need be\n"
    "  --tsv                a tab-separated table: fold, train, test, patterns,\n"
    "                       good, bad, missed (held out), a last row all\n"
    "Generate's options: --level, --first-level, --params, -p, --translate,\n"
    "--left, --right, --jobs (the threads in all, default the cores available).\n"
    "\n"
    "Exit status: 0 when all went well, 1 when LIST or an input holds an error, 2\n"
    "for a usage error or a file that cannot be read or written.  The kept files\n"
    "are written all or none.\n";

// evaluate's options: a generation's, and the folds'.
constexpr std::uint32_t kEvaluateOptions =
    (kGenerationOptions & ~kQuietOption) | kFoldsOption | kSeedOption | kKeepOption | kTsvOption;

// Declared ahead because kEvaluateCommand below needs run_evaluate's address, and run_evaluate in
// turn calls the two writers defined after it.
int run_evaluate(const Subcommand& self, Arguments args);
void write_table(const std::vector<FoldOutcome>& folds);
void write_tsv(const std::vector<FoldOutcome>& folds);

}  // namespace

const Subcommand kEvaluateCommand = {"evaluate", "cross-validate a generation on held-out words",
                                     kEvaluateHelp, run_evaluate};

namespace {

// Steps that can end the command early return an optional status: a value is the exit status to
// pass on, an empty one means go on. The usage checks come before any input is read, so a wrong
// command line is reported without touching the files.
int run_evaluate(const Subcommand& self, Arguments args) {
  CommandOptions options;
  std::vector<const char*> operands;
  if (std::optional<int> status = parse_command_options(self, args, kEvaluateOptions, options,
                                                        operands, kGenerationMinimumRange))
    return *status;
  if (operands.size() != 1)
    return usage_error(self, operands.empty() ? "no list given" : "more than one list");
  // A count of 0 stands for an option that was not given.
  if (options.folds == 0)
    return usage_error(self, "no --folds given");
  // The levels come from one source only, the parameter file or the command line; the next check
  // makes sure that there is at least one.
  if (options.params != nullptr && (!options.levels.empty() || options.first_level != 0)) {
    return usage_error(self,
                       "--params gives the levels: it goes without --level and --first-level");
  }
  if (options.params == nullptr && options.levels.empty())
    return usage_error(self, "no --level or --params given");
  GenerationStart start;
  Parameters parameters;
  if (std::optional<int> status = read_generation_start(self, options, start, parameters))
    return *status;
  std::vector<unsigned char> bytes;
  FoldedList list;
  if (std::optional<int> status =
          read_folded_list(self, operands[0], start, options.folds, options.seed, bytes, list))
    return *status;

  // The folder first, so that a folder that cannot be made costs no folds.
  if (options.keep != nullptr && !make_folder(options.keep))
    return kExitTrouble;
  // Asks only for what will be shown or kept: the --tsv table has no training columns, so the
  // training lines are not scored for it, and the folds' texts are needed only for the files of
  // --keep.
  MeasureSettings settings;
  settings.jobs = options.jobs != 0 ? options.jobs : available_cores();
  settings.score_training = !options.tsv;
  settings.keep_texts = options.keep != nullptr;
  // measure_levels takes several candidate sets of levels; here there is exactly one, which is why
  // only outcomes[0] is read afterwards.
  std::vector<std::vector<LevelParameters>> candidates{start.levels};
  std::vector<std::vector<FoldOutcome>> outcomes;
  InputFault fault;
  MeasureEnd end = measure_levels(list, start, candidates, settings,
                                  tex_fold_scorer(self, start.left, start.right), outcomes, fault);
  // A fault found in the input is reported here and ends with the findings status; a failure
  // without one ends with the trouble status.
  if (end == MeasureEnd::failed)
    return fault.found ? report_input_fault(self, fault, kExitFindings) : kExitTrouble;
  const std::vector<FoldOutcome>& folds = outcomes[0];
  if (options.keep != nullptr) {
    // The paths are all built before the first c_str() is taken: a later push_back could move the
    // strings and leave the pointers in files dangling. For the same reason paths must outlive
    // write_whole_files.
    std::vector<std::string> paths;
    for (std::size_t f = 0; f < folds.size(); f++) {
      std::string stem = std::string(options.keep) + "/" + std::to_string(f + 1);
      paths.push_back(stem + ".train");
      paths.push_back(stem + ".test");
      paths.push_back(stem + ".pat");
    }
    std::vector<WholeFile> files;
    // Each fold owns three consecutive paths, in the order pushed above: fold 2 has f = 1 and so
    // takes paths 3, 4 and 5.
    for (std::size_t f = 0; f < folds.size(); f++) {
      files.push_back({paths[3 * f].c_str(), folds[f].train});
      files.push_back({paths[3 * f + 1].c_str(), folds[f].test});
      files.push_back({paths[3 * f + 2].c_str(), folds[f].pattern_text});
    }
    // All folds' files go in a single call, since the help promises that they are written all or
    // none.
    if (!write_whole_files(files))
      return kExitTrouble;
  }
  if (options.tsv) {
    write_tsv(folds);
  } else {
    write_table(folds);
  }
  return kExitSuccess;
}

// The sums over the folds, and the mean of their patterns and bytes.
struct FoldSums {
  unsigned long long train = 0;
  unsigned long long test = 0;
  // Held as plain sums, like bytes; the writers divide by the number of folds when they print the
  // row "all".
  unsigned long long patterns = 0;
  unsigned long long bytes = 0;
  HyphenTotals held_out;
  HyphenTotals training;
};

// Adds up raw counts, never percentages, so that the shares of the row "all" can be worked out
// from the totals.
FoldSums sum_folds(const std::vector<FoldOutcome>& folds) {
  FoldSums sums;
  for (const FoldOutcome& fold : folds) {
    sums.train += fold.train_lines;
    sums.test += fold.test_lines;
    sums.patterns += fold.patterns;
    sums.bytes += fold.pattern_bytes;
    sums.held_out.good += fold.held_out.good;
    sums.held_out.bad += fold.held_out.bad;
    sums.held_out.missed += fold.held_out.missed;
    sums.training.good += fold.training.good;
    sums.training.bad += fold.training.bad;
    sums.training.missed += fold.training.missed;
  }
  return sums;
}

// One row of the table for people.
void write_row(const char* fold, unsigned long long train, unsigned long long test,
               unsigned long long patterns, unsigned long long bytes, const HyphenTotals& held_out,
               const HyphenTotals& training) {
  // The hyphens the list holds are those found and those missed; bad ones are not in the list.
  // With 80 good, 20 missed and 5 bad, 100 are listed, so bad is 5% and missed 20%. Bad can
  // therefore pass 100%.
  unsigned long long held_listed = held_out.good + held_out.missed;
  unsigned long long training_listed = training.good + training.missed;
  // snprintf cuts a longer row instead of overrunning the buffer, and the cut would take the
  // newline too. The field widths match the heading in write_table, so change both together.
  char line[256];
  (void)std::snprintf(line, sizeof line,
                      "%5s %8llu %8llu %8llu %9llu %8llu %6llu %6llu %7s %8s %11s %13s\n", fold,
                      train, test, patterns, bytes, held_out.good, held_out.bad, held_out.missed,
                      percentage(held_out.bad, held_listed).c_str(),
                      percentage(held_out.missed, held_listed).c_str(),
                      percentage(training.bad, training_listed).c_str(),
                      percentage(training.missed, training_listed).c_str());
  write_text(standard_output, line);
}

void write_table(const std::vector<FoldOutcome>& folds) {
  write_text(standard_output,
             " fold    train     test patterns     bytes     good    bad missed    bad%  missed%"
             "  train bad%  train missed%\n");
  for (std::size_t f = 0; f < folds.size(); f++) {
    const FoldOutcome& fold = folds[f];
    write_row(std::to_string(f + 1).c_str(), fold.train_lines, fold.test_lines, fold.patterns,
              fold.pattern_bytes, fold.held_out, fold.training);
  }
  FoldSums sums = sum_folds(folds);
  // The divisions need at least one fold and drop the remainder: 302 patterns over 3 folds show as
  // 100. The shares weigh each fold by its hyphens: 10 bad of 100 listed and 0 of 300 give 2.5%,
  // not the mean of 5%.
  write_row("all", sums.train, sums.test, sums.patterns / folds.size(), sums.bytes / folds.size(),
            sums.held_out, sums.training);
  write_text(standard_output,
             "good, bad and missed are held out; all is the sums, with the folds' mean\n"
             "of patterns and bytes; the shares are of the list's hyphens, held out and\n"
             "on the training lines.\n");
}

void write_tsv(const std::vector<FoldOutcome>& folds) {
  write_text(standard_output, "fold\ttrain\ttest\tpatterns\tgood\tbad\tmissed\n");
  // Taking fold as a std::string makes the whole chain of + a string concatenation. The order of
  // the fields has to follow the heading above, which the help text also lists.
  auto row = [](const std::string& fold, unsigned long long train, unsigned long long test,
                unsigned long long patterns, const HyphenTotals& counts) {
    write_text(standard_output,
               fold + "\t" + std::to_string(train) + "\t" + std::to_string(test) + "\t" +
                   std::to_string(patterns) + "\t" + std::to_string(counts.good) + "\t" +
                   std::to_string(counts.bad) + "\t" + std::to_string(counts.missed) + "\n");
  };
  for (std::size_t f = 0; f < folds.size(); f++) {
    row(std::to_string(f + 1), folds[f].train_lines, folds[f].test_lines, folds[f].patterns,
        folds[f].held_out);
  }
  FoldSums sums = sum_folds(folds);
  // As in the table, patterns is the folds' mean rounded down, while the other columns are sums.
  row("all", sums.train, sums.test, sums.patterns / folds.size(), sums.held_out);
}

}  // namespace
