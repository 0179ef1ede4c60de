// Scoring folds as score --tex does.
#include "hyphpat/fold_scorer.h"

#include <memory>
#include <vector>

#include "hyphpat/options.h"
#include "hyphpat/scoring.h"
#include "hyphpat/word_rules.h"

namespace {

// What the scorer of folds works with.
struct FoldScoring {
  const Subcommand* command;
  WordOptions options;
  std::unique_ptr<WordRules> rules;
};

bool score_fold_text(void* context, std::string_view patterns, std::string_view text,
                     FoldCounts& counts);

}  // namespace

FoldScorer tex_fold_scorer(const Subcommand& self, unsigned left, unsigned right) {
  static FoldScoring scoring;
  scoring.command = &self;
  scoring.options = WordOptions();
  scoring.options.tex = true;
  scoring.options.left = left;
  scoring.options.right = right;
  if (scoring.rules == nullptr)
    scoring.rules = std::make_unique<WordRules>();
  return FoldScorer{&scoring, score_fold_text};
}

namespace {

// Scores text with patterns as score --tex -p PATTERNS does.
bool score_fold_text(void* context, std::string_view patterns, std::string_view text,
                     FoldCounts& counts) {
  auto& scoring = *static_cast<FoldScoring*>(context);
  if (!load_tex_rules_from(*scoring.command, scoring.options, "the patterns of a fold",
                           std::vector<unsigned char>(patterns.begin(), patterns.end()),
                           *scoring.rules))
    return false;
  ScoreTotals totals{};
  if (!score_text(*scoring.rules, text, "the lines of a fold", totals))
    return false;
  counts.good += totals.good;
  counts.bad += totals.bad;
  counts.missed += totals.missed;
  return true;
}

}  // namespace
