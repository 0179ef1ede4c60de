// The measure of sets of levels over the folds of a small list, and the
// search over such measures, with a scorer of the test's own: every fold
// trained and scored as its texts say, alike on one thread and on several,
// from the cache or not; a fold that cannot be read, a scorer that fails
// and a stop each end the measure as they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generate/alphabet.h"
#include "generate/readers.h"
#include "tex_rules/tex_patterns.h"
#include "tuning/folds.h"
#include "tuning/prune.h"
#include "tuning/search.h"

using namespace generation;
using namespace tuning;

namespace {

const char kWords[] =
    "hy-phen-ation\nta-ble\ncom-put-er\nal-go-rithm\npat-tern\nlan-guage\nex-am-ple\n"
    "win-dow\npa-per\nnum-ber\n";

// The lines of a text, each ended by a LF.
unsigned long long lines_in(std::string_view text) {
  return static_cast<unsigned long long>(std::count(text.begin(), text.end(), '\n'));
}

// A scorer whose counts are made of the texts it is given: good the lines
// scored, bad the patterns, missed the bytes scored.  It fails at its call
// fail_at (from 1; 0: never).
struct CountingScorer {
  unsigned calls = 0;
  unsigned fail_at = 0;
  std::vector<std::string> texts;  // the texts scored, in order
};

bool count_texts(void* context, std::string_view patterns, std::string_view text,
                 HyphenTotals& counts) {
  auto& scorer = *static_cast<CountingScorer*>(context);
  if (++scorer.calls == scorer.fail_at)
    return false;
  scorer.texts.emplace_back(text);
  counts.good += lines_in(text);
  counts.bad += lines_in(patterns);
  counts.missed += text.size();
  return true;
}

FoldScorer scorer_of(CountingScorer& counting) {
  return FoldScorer{&counting, count_texts};
}

// A start of UTF-8 letters, patgen's minimums.
GenerationStart utf8_start(unsigned first_level = 1) {
  GenerationStart start;
  start_utf8_alphabet(start.alphabet);
  start.first_level = first_level;
  return start;
}

std::vector<LevelParameters> levels_of(std::vector<const char*> texts) {
  std::vector<LevelParameters> levels;
  for (const char* text : texts) {
    LevelParameters level;
    EXPECT_TRUE(parse_level(text, level)) << text;
    levels.push_back(level);
  }
  return levels;
}

// No levels; one; the same one and another behind it, which the cache
// starts from the first's patterns.
const std::vector<std::vector<LevelParameters>> kCandidates = {
    {}, levels_of({"1-3:1,1,1"}), levels_of({"1-3:1,1,1", "2-4:1,2,1"})};

FoldedList folded(std::string_view text, unsigned folds) {
  FoldedList list;
  list.lines = list_lines(text);
  split_into_folds(folds, 7, list);
  return list;
}

// What a measure gave, fold by fold, as one text to compare.
std::string shown(const std::vector<std::vector<FoldOutcome>>& outcomes) {
  std::string text;
  for (const auto& folds : outcomes) {
    for (const FoldOutcome& fold : folds) {
      text += std::to_string(fold.train_lines) + " " + std::to_string(fold.test_lines) + " " +
              std::to_string(fold.patterns) + " " + std::to_string(fold.pattern_bytes) + " " +
              std::to_string(fold.held_out.good) + "," + std::to_string(fold.held_out.bad) + "," +
              std::to_string(fold.held_out.missed) + " " + std::to_string(fold.training.good) +
              "," + std::to_string(fold.training.missed) + "|" + fold.pattern_text + "|\n";
    }
  }
  return text;
}

TEST(MeasureLevels, EachFoldTrainedOnTheOthersAndScoredOnItsOwnAlikeHoweverRun) {
  FoldedList list = folded(kWords, 3);
  GenerationStart start = utf8_start();
  std::string first;
  for (unsigned jobs : {1U, 0U, 4U}) {
    for (bool cached : {false, true}) {
      PrefixCache cache;
      MeasureSettings settings;
      settings.jobs = jobs;
      settings.score_training = true;
      settings.keep_texts = true;
      settings.cache = cached ? &cache : nullptr;
      CountingScorer counting;
      std::vector<std::vector<FoldOutcome>> outcomes;
      InputFault fault;
      ASSERT_EQ(
          measure_levels(list, start, kCandidates, settings, scorer_of(counting), outcomes, fault),
          MeasureEnd::measured)
          << jobs << " jobs";
      // Held out and training, each fold of each candidate.
      EXPECT_EQ(counting.calls, 2 * kCandidates.size() * 3);
      ASSERT_EQ(outcomes.size(), kCandidates.size());
      for (std::size_t c = 0; c < outcomes.size(); c++) {
        ASSERT_EQ(outcomes[c].size(), 3U);
        std::size_t held_out = 0;
        for (unsigned f = 0; f < 3; f++) {
          const FoldOutcome& fold = outcomes[c][f];
          std::string train;
          std::string test;
          fold_texts(list, f, train, test);
          EXPECT_EQ(fold.train, train);
          EXPECT_EQ(fold.test, test);
          EXPECT_EQ(fold.train_lines + fold.test_lines, 10U);
          EXPECT_EQ(fold.held_out.good, fold.test_lines);
          EXPECT_EQ(fold.held_out.missed, test.size());
          EXPECT_EQ(fold.training.good, fold.train_lines);
          EXPECT_EQ(fold.patterns, lines_in(fold.pattern_text));
          EXPECT_EQ(fold.held_out.bad, fold.patterns);
          EXPECT_EQ(fold.pattern_bytes, fold.pattern_text.size());
          held_out += fold.test_lines;
        }
        EXPECT_EQ(held_out, 10U);
        // No levels, no patterns; a level makes some.
        if (kCandidates[c].empty()) {
          EXPECT_EQ(outcomes[c][0].patterns, 0U);
        } else {
          EXPECT_GT(outcomes[c][0].patterns, 0U);
        }
      }
      std::string text = shown(outcomes);
      if (first.empty())
        first = text;
      EXPECT_EQ(text, first) << jobs << " jobs" << (cached ? ", cached" : "");
    }
  }
  // Without the settings asking, no training score and no texts kept.
  CountingScorer counting;
  std::vector<std::vector<FoldOutcome>> outcomes;
  InputFault fault;
  ASSERT_EQ(measure_levels(list, start, kCandidates, MeasureSettings(), scorer_of(counting),
                           outcomes, fault),
            MeasureEnd::measured);
  EXPECT_EQ(counting.calls, kCandidates.size() * 3);
  EXPECT_EQ(outcomes[1][0].training.good, 0U);
  EXPECT_TRUE(outcomes[1][0].pattern_text.empty());
}

TEST(MeasureLevels, EndsFailedWithTheFaultOfAFoldThatCannotBeRead) {
  // The list is to be read before; a line that is no UTF-8 is found by the
  // fold that trains on it.
  const std::string text = std::string(kWords) + "ta\xff-ble\n";
  FoldedList list = folded(text, 2);
  for (unsigned jobs : {1U, 3U}) {
    for (bool cached : {false, true}) {
      PrefixCache cache;
      MeasureSettings settings;
      settings.jobs = jobs;
      settings.cache = cached ? &cache : nullptr;
      CountingScorer counting;
      std::vector<std::vector<FoldOutcome>> outcomes;
      InputFault fault;
      EXPECT_EQ(measure_levels(list, utf8_start(), kCandidates, settings, scorer_of(counting),
                               outcomes, fault),
                MeasureEnd::failed)
          << jobs << " jobs";
      EXPECT_TRUE(fault.found);
      EXPECT_EQ(fault.file, "training lines");
      EXPECT_EQ(fault.reason, "byte <0xff> is no UTF-8 character");
    }
  }
}

TEST(MeasureLevels, EndsFailedWhenTheScorerFails) {
  FoldedList list = folded(kWords, 2);
  // The held-out score of the first fold, of a later one, and a training
  // score.
  for (unsigned fail_at : {1U, 4U, 6U}) {
    for (unsigned jobs : {1U, 3U}) {
      MeasureSettings settings;
      settings.jobs = jobs;
      settings.score_training = true;
      CountingScorer counting;
      counting.fail_at = fail_at;
      std::vector<std::vector<FoldOutcome>> outcomes;
      InputFault fault;
      EXPECT_EQ(measure_levels(list, utf8_start(), kCandidates, settings, scorer_of(counting),
                               outcomes, fault),
                MeasureEnd::failed)
          << "failing at call " << fail_at << ", " << jobs << " jobs";
      // Nothing is scored after the failure; no fault is read.
      EXPECT_EQ(counting.calls, fail_at);
      EXPECT_FALSE(fault.found);
    }
  }
}

// A stop that says so from its call stop_at on (from 1), counting calls.
struct StopAfter {
  unsigned calls = 0;
  unsigned stop_at = 0;
};

bool stop_after(void* context) {
  auto& stop = *static_cast<StopAfter*>(context);
  return ++stop.calls >= stop.stop_at;
}

TEST(MeasureLevels, OnOneThreadAStopEndsItBeforeTheNextFold) {
  FoldedList list = folded(kWords, 2);
  for (unsigned stop_at : {1U, 3U}) {
    StopAfter stop;
    stop.stop_at = stop_at;
    MeasureSettings settings;
    settings.stop = stop_after;
    settings.stop_context = &stop;
    CountingScorer counting;
    std::vector<std::vector<FoldOutcome>> outcomes;
    InputFault fault;
    EXPECT_EQ(measure_levels(list, utf8_start(), kCandidates, settings, scorer_of(counting),
                             outcomes, fault),
              MeasureEnd::stopped);
    // Asked before each fold: the folds before the stop are scored.
    EXPECT_EQ(stop.calls, stop_at);
    EXPECT_EQ(counting.calls, stop_at - 1);
  }
}

TEST(PrefixCache, KeepsWhatWasUsedLastAndLetsTheLeastUsedGo) {
  PrefixCache cache;
  PatternTrie trie;
  EXPECT_EQ(cache.find(0, "a"), nullptr);
  // Room for 256: the 257th lets the one used least recently go.
  for (int k = 0; k < 256; k++)
    cache.keep(0, std::to_string(k), trie);
  EXPECT_NE(cache.find(0, "0"), nullptr);
  cache.keep(0, "more", trie);
  EXPECT_NE(cache.find(0, "0"), nullptr);
  EXPECT_EQ(cache.find(0, "1"), nullptr);
  EXPECT_NE(cache.find(0, "2"), nullptr);
  EXPECT_NE(cache.find(0, "more"), nullptr);
  // Each fold's patterns are its own.
  EXPECT_EQ(cache.find(1, "2"), nullptr);
  cache.keep(1, "2", trie);
  EXPECT_NE(cache.find(1, "2"), nullptr);
  EXPECT_EQ(cache.find(0, "3"), nullptr);
}

// What the search said after each round.
struct RoundsSaid {
  std::vector<std::size_t> measured;
  std::vector<unsigned> rounds;
};

void say_round(void* context, unsigned rounds, const std::vector<MeasuredLevels>& measured,
               std::size_t front) {
  auto& said = *static_cast<RoundsSaid*>(context);
  said.rounds.push_back(rounds);
  said.measured.push_back(measured.size());
  EXPECT_EQ(front, pareto_front(measured).size());
}

TEST(SearchLevels, RoundsOfNewSetsOfNoMoreLevelsThanRemain) {
  FoldedList list = folded(kWords, 2);
  // From level 9 on a set has one level; from 8, two at most.
  // Each seed searches its own way; every search keeps to the bounds.
  struct Case {
    unsigned first_level;
    std::uint64_t seed;
  };
  for (Case c : {Case{9, 1}, Case{8, 1}, Case{1, 1}, Case{1, 7}, Case{8, 42}, Case{2, 5},
                 Case{1, 3}, Case{1, 11}, Case{7, 99}}) {
    unsigned first_level = c.first_level;
    RoundsSaid said;
    SearchSettings settings;
    settings.seed = c.seed;
    settings.rounds = 4;
    settings.round_done = say_round;
    settings.context = &said;
    CountingScorer counting;
    SearchOutcome outcome;
    InputFault fault;
    ASSERT_EQ(
        search_levels(list, utf8_start(first_level), settings, scorer_of(counting), outcome, fault),
        MeasureEnd::measured);
    EXPECT_EQ(outcome.rounds, 4U);
    EXPECT_EQ(said.rounds, (std::vector<unsigned>{1, 2, 3, 4}));
    EXPECT_EQ(said.measured.back(), outcome.measured.size());
    std::set<std::string> seen;
    for (const MeasuredLevels& measured : outcome.measured) {
      std::string text = levels_text(measured.levels);
      EXPECT_TRUE(seen.insert(text).second) << text << " measured twice";
      EXPECT_GE(measured.levels.size(), 1U);
      EXPECT_LE(measured.levels.size(), 9 - first_level + 1) << text;
      for (const LevelParameters& level : measured.levels) {
        EXPECT_GE(level.shortest, 1U) << text;
        EXPECT_LE(level.shortest, level.longest) << text;
        // Within the bounds of the search: lengths up to 10, weights up to
        // 20, thresholds up to 10000.
        EXPECT_LE(level.longest, 10U) << text;
        EXPECT_GE(level.good_weight, 1U) << text;
        EXPECT_LE(level.good_weight, 20U) << text;
        EXPECT_GE(level.bad_weight, 1U) << text;
        EXPECT_LE(level.bad_weight, 20U) << text;
        EXPECT_GE(level.threshold, 1U) << text;
        EXPECT_LE(level.threshold, 10000U) << text;
      }
    }
    // The same seed, the same search.
    CountingScorer again_counting;
    SearchOutcome again;
    SearchSettings quiet = settings;
    quiet.round_done = nullptr;
    ASSERT_EQ(search_levels(list, utf8_start(first_level), quiet, scorer_of(again_counting), again,
                            fault),
              MeasureEnd::measured);
    ASSERT_EQ(again.measured.size(), outcome.measured.size());
    for (std::size_t k = 0; k < again.measured.size(); k++)
      EXPECT_EQ(levels_text(again.measured[k].levels), levels_text(outcome.measured[k].levels));
  }
}

TEST(SearchLevels, ARoundCutByTheStopIsDroppedAndAFailureEndsIt) {
  FoldedList list = folded(kWords, 2);
  // The first round is measured whole, the stop not asked; the second is
  // cut at once.
  StopAfter stop;
  stop.stop_at = 1;
  SearchSettings settings;
  settings.measure.stop = stop_after;
  settings.measure.stop_context = &stop;
  CountingScorer counting;
  SearchOutcome outcome;
  InputFault fault;
  EXPECT_EQ(search_levels(list, utf8_start(), settings, scorer_of(counting), outcome, fault),
            MeasureEnd::measured);
  EXPECT_EQ(outcome.rounds, 1U);
  EXPECT_EQ(stop.calls, 1U);
  EXPECT_EQ(counting.calls, 2 * outcome.measured.size());
  // A scorer that fails ends the search failed.
  CountingScorer failing;
  failing.fail_at = 3;
  EXPECT_EQ(search_levels(list, utf8_start(), SearchSettings(), scorer_of(failing), outcome, fault),
            MeasureEnd::failed);
  EXPECT_EQ(failing.calls, 3U);
}

// The first word the two sets answer otherwise: in status, in the number
// of hyphens, or in their places; the number of words when none.
TEST(FirstDifferentWord, FindsTheFirstWordAnsweredOtherwise) {
  struct Case {
    const char* one;
    const char* other;
    std::vector<std::string_view> words;
    std::size_t different;
  };
  const Case cases[] = {
      {"a1b\n", "a1b\n", {"ab", "xy", "abab"}, 3},
      {"a1b\n", "b1c\n", {"xy", "abc"}, 1},                    // the places
      {"a1b\nc1d\n", "a1b\n", {"ab", "abcd"}, 1},              // the number
      {"a1b\nx'1y\n", "a1b\n", {"ab", "'"}, 1},                // a letter of one set alone
      {"a1b\n", "a1b\n", {"ab", "\xff"}, 2},                   // no UTF-8 in both
      {"a1b\n", "b1c\n", std::vector<std::string_view>{}, 0},  // no word
  };
  for (const Case& c : cases) {
    auto one = std::make_unique<tex_rules::TexPatternSet>();
    auto other = std::make_unique<tex_rules::TexPatternSet>();
    ASSERT_TRUE(tex_rules::tex_add_pattern_list(*one, c.one));
    ASSERT_TRUE(tex_rules::tex_finish_patterns(*one));
    ASSERT_TRUE(tex_rules::tex_add_pattern_list(*other, c.other));
    ASSERT_TRUE(tex_rules::tex_finish_patterns(*other));
    EXPECT_EQ(first_different_word(*one, *other, c.words, tex_rules::tex_minimums(1, 1)),
              c.different)
        << c.one << " and " << c.other;
  }
}

}  // namespace
