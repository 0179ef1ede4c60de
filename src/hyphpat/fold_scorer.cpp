// Scoring folds as score --tex does.
#include "hyphpat/fold_scorer.h"

#include <memory>
#include <vector>

#include "hyphpat/options.h"
#include "hyphpat/scoring.h"
#include "hyphpat/word_rules.h"

using namespace tex_rules;
using namespace tuning;

namespace {

// What the scorer of folds works with.
struct FoldScoring {
  // Kept as a pointer, so the Subcommand must outlive the scorer.
  const Subcommand* command;
  CommandOptions options;
  std::unique_ptr<WordRules> rules;
};

bool score_fold_text(void* context, std::string_view patterns, std::string_view text,
                     HyphenTotals& counts);

}  // namespace

// The scorer returned points at one static FoldScoring: it stays usable after the return, but a
// second call changes the minimums of scorers handed out before.
FoldScorer tex_fold_scorer(const Subcommand& self, unsigned left, unsigned right) {
  static FoldScoring scoring;
  scoring.command = &self;
  // Starts from defaults, so nothing set by an earlier call carries over.
  scoring.options = CommandOptions();
  scoring.options.tex = true;
  scoring.options.left = left;
  scoring.options.right = right;
  // Marks both minimums as given, as if --left and --right had been typed.
  scoring.options.left_given = true;
  scoring.options.right_given = true;
  // Allocated on the first call alone; later calls and every fold load into the same object.
  if (scoring.rules == nullptr)
    scoring.rules = std::make_unique<WordRules>();
  return FoldScorer{&scoring, score_fold_text};
}

namespace {

// Scores text with patterns as score --tex -p PATTERNS does.
bool score_fold_text(void* context, std::string_view patterns, std::string_view text,
                     HyphenTotals& counts) {
  auto& scoring = *static_cast<FoldScoring*>(context);
  // Loaded anew for each text scored; on failure counts is left untouched.
  if (!load_tex_rules_from(*scoring.command, scoring.options, "the patterns of a fold",
                           std::vector<unsigned char>(patterns.begin(), patterns.end()),
                           *scoring.rules))
    return false;
  return score_text(*scoring.rules, text, "the lines of a fold", counts);
}

}  // namespace
