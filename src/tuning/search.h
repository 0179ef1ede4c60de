// The search of levels: sets of levels measured by cross-validation, round
// after round, each round's candidates made from the best found so far,
// for the trade-off between the patterns' number and the held-out errors.
//
// The search is a function of the seed and of the number of rounds: the
// candidates of a round depend only on the seed and on what the rounds
// before measured, and a round counts only when all of it is measured.  A
// budget of time only decides how many rounds there are, so a search cut
// after as many rounds gives the same front on any machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "generate/list_generation.h"
#include "generate/readers.h"
#include "tuning/fold_scoring.h"
#include "tuning/folds.h"

namespace tuning {

// The candidates of each round.
constexpr std::size_t kRoundCandidates = 6;

// One set of levels measured, as evaluate measures it.
struct MeasuredLevels {
  std::vector<generation::LevelParameters> levels;
  unsigned long long patterns = 0;  // the folds' mean, rounded down
  unsigned long long bad = 0;       // held out, summed over the folds
  unsigned long long missed = 0;
};

// A level as --level takes it: "LO-HI:GOOD,BAD,THRESHOLD".
std::string level_text(const generation::LevelParameters& level);

// The levels as --level values, joined by spaces.
std::string levels_text(const std::vector<generation::LevelParameters>& levels);

// The members of the Pareto front of measured, in rising pattern count: no
// other set has no more patterns and no more bad + missed with fewer of
// one; of sets measured alike, the first.
std::vector<std::size_t> pareto_front(const std::vector<MeasuredLevels>& measured);

// How a search runs.
struct SearchSettings {
  std::uint64_t seed = 1;
  unsigned rounds = 0;  // the most rounds; 0: until stopped
  MeasureSettings measure;
  // Called on the searching thread after each round; may be null.
  void (*round_done)(void* context, unsigned rounds, const std::vector<MeasuredLevels>& measured,
                     std::size_t front) = nullptr;
  void* context = nullptr;
};

// What a search found.
struct SearchOutcome {
  std::vector<MeasuredLevels> measured;  // every candidate of the rounds done
  unsigned rounds = 0;
};

// Searches levels for start's letters and minimums (its levels are not
// used) on the folds of list.  The first round always runs whole; a later
// one cut by the stop of the settings is dropped.  Ends failed when a fold
// could not be scored or read (then fault says why, if a read).
MeasureEnd search_levels(const FoldedList& list, const generation::GenerationStart& start,
                         const SearchSettings& settings, const FoldScorer& scorer,
                         SearchOutcome& outcome, generation::InputFault& fault);

}  // namespace tuning
