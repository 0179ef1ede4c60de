// Cross-validation of a generation: a list's lines split into folds, and
// each fold's patterns made from the other lines and scored on its own.
// The generations of the folds run side by side; the scoring is the
// caller's, called on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generate/engine.h"
#include "generate/list_generation.h"
#include "tuning/fold_scoring.h"

#if GENERATE_HAS_THREADS
#include <mutex>
#endif

namespace tuning {

// A list cut into lines and split into folds.
struct FoldedList {
  std::vector<std::string_view> lines;  // as generate cuts them, their ends left off
  std::vector<std::uint32_t> fold_of;   // the fold of each line, from 0
  unsigned folds = 0;
};

// Cuts bytes into lines as generate's reader does (LF, CR LF, a lone CR;
// a last line without an end counts).
std::vector<std::string_view> list_lines(std::string_view bytes);

// Splits the lines of list into folds parts as the seed says: the same
// seed gives the same parts on every machine, their sizes differ by one at
// most.  folds is from 1 to the number of lines.
void split_into_folds(unsigned folds, std::uint64_t seed, FoldedList& list);

// The lines of fold (test) and of the other folds (train), in the list's
// order, each ended by a LF.
void fold_texts(const FoldedList& list, unsigned fold, std::string& train, std::string& test);

// What one fold of one set of levels gave.
struct FoldOutcome {
  std::size_t train_lines = 0;
  std::size_t test_lines = 0;
  std::size_t patterns = 0;
  std::size_t pattern_bytes = 0;
  HyphenTotals held_out;
  HyphenTotals training;  // when the settings ask for it
  // When the settings keep them: the training and held-out lines, and the
  // patterns.
  std::string train;
  std::string test;
  std::string pattern_text;
};

// The patterns of the first levels of sets measured, fold by fold, so that
// a set that begins with the same levels starts from their patterns: the
// levels make the same patterns either way.  The least used are let go
// beyond a number of them.  Shared by the threads of a measure.
class PrefixCache {
 public:
  // The patterns after levels of fold, when kept.
  std::shared_ptr<const generation::PatternTrie> find(unsigned fold, const std::string& levels);
  void keep(unsigned fold, const std::string& levels, const generation::PatternTrie& trie);

 private:
  struct Entry {
    std::shared_ptr<const generation::PatternTrie> trie;
    unsigned long long used;
  };
#if GENERATE_HAS_THREADS
  std::mutex mutex_;
#endif
  std::map<std::string, Entry> entries_;
  unsigned long long clock_ = 0;
};

// How a measure runs.
struct MeasureSettings {
  unsigned jobs = 1;  // the threads of the generations in all
  bool score_training = false;
  bool keep_texts = false;
  // Asked now and then on the measuring thread; once it says true, no
  // more generations start.  May be null.
  bool (*stop)(void* context) = nullptr;
  void* stop_context = nullptr;
  PrefixCache* cache = nullptr;  // none: each set from the start
};

// How a measure ended.
enum class MeasureEnd { measured, stopped, failed };

// Measures each set of levels of candidates with the letters, starting
// patterns, first level and minimums of start, fold by fold:
// outcomes[c][f] for candidate c and fold f.  A fold that cannot be read
// (failed) gives its fault; the lines of list are to be read before, so
// that no fold holds a bad one.
MeasureEnd measure_levels(const FoldedList& list, const generation::GenerationStart& start,
                          std::span<const std::vector<generation::LevelParameters>> candidates,
                          const MeasureSettings& settings, const FoldScorer& scorer,
                          std::vector<std::vector<FoldOutcome>>& outcomes,
                          generation::InputFault& fault);

}  // namespace tuning
