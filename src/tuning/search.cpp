// The rounds of the search, their candidates and the front.
#include "tuning/search.h"

#include <algorithm>
#include <set>

#include "tuning/random.h"

namespace tuning {

using namespace generation;

namespace {

// The bounds the search keeps each level within.
constexpr unsigned kLongestSearched = 10;
constexpr unsigned long long kHighestWeight = 20;
constexpr unsigned long long kHighestThreshold = 10000;

// The starting points: TeX's own English levels, shorter and longer runs
// of them, and plainer ones; then the same with the last levels more
// demanding, which reach toward fewer patterns, and with a looser first
// level; last, long runs whose thresholds fall to one, where the last
// levels take whatever they find, and the last of eight is of short
// patterns only.
const char* const kFirstCandidates[] = {
    "2-5:1,2,20 2-5:2,1,8 2-6:1,4,7 2-7:3,2,1 2-8:1,4,1",
    "2-5:1,2,20 2-5:2,1,8 2-6:1,4,7 2-7:3,2,1",
    "2-5:1,2,20 2-5:2,1,8 2-6:1,4,7",
    "2-5:1,2,20 2-5:2,1,8 2-6:1,4,7 2-7:3,2,1 2-8:1,4,1 2-8:1,1,1",
    "1-4:1,1,4 2-5:1,1,4 2-6:1,1,2 2-7:1,1,1",
    "2-4:1,3,10 2-5:1,2,5 2-6:1,2,4 2-7:1,2,2 2-8:1,1,1",
    "2-5:1,2,20 2-5:2,1,8 2-6:1,4,7 2-7:3,2,2 2-8:1,4,1",
    "2-5:1,2,20 2-5:2,1,5 2-6:1,4,5 2-7:3,2,2 2-8:1,4,2",
    "2-5:1,2,20 2-5:2,1,8 2-6:1,4,7 2-7:3,2,3 2-8:1,4,3",
    "2-4:1,3,10 2-6:1,2,6 2-6:1,2,3 2-7:3,2,2 2-8:1,4,1",
    "2-4:1,3,10 2-6:1,2,6 2-6:1,2,3 2-7:1,2,3 2-8:1,4,1",
    "2-5:2,3,22 2-5:1,2,5 1-6:1,2,4 2-7:1,2,2 2-6:1,1,2",
    "2-5:1,3,9 2-4:1,2,5 2-6:1,2,4 2-8:1,2,3 2-7:1,1,2 2-7:1,1,3 2-7:1,1,1 2-3:1,2,1",
    "2-5:1,3,12 2-4:1,2,5 2-6:1,2,4 2-7:1,1,2 2-8:1,2,3 2-8:1,1,1 2-7:1,1,2 2-8:1,1,3 2-7:1,1,1",
};

std::vector<LevelParameters> parse_levels(const char* text);
bool mutate(std::vector<LevelParameters>& levels, unsigned most_levels, RandomSequence& random);
unsigned long long step(unsigned long long value, unsigned long long highest,
                        RandomSequence& random);
void refine(LevelParameters& level, RandomSequence& random);
void scale_thresholds(std::vector<LevelParameters>& levels, RandomSequence& random);
std::vector<std::vector<LevelParameters>> next_round(const std::vector<MeasuredLevels>& measured,
                                                     unsigned most_levels,
                                                     std::set<std::string>& seen,
                                                     RandomSequence& random);

}  // namespace

std::string level_text(const LevelParameters& level) {
  return std::to_string(level.shortest) + "-" + std::to_string(level.longest) + ":" +
         std::to_string(level.good_weight) + "," + std::to_string(level.bad_weight) + "," +
         std::to_string(level.threshold);
}

std::string levels_text(const std::vector<LevelParameters>& levels) {
  std::string text;
  for (const LevelParameters& level : levels) {
    if (!text.empty())
      text += ' ';
    text += level_text(level);
  }
  return text;
}

std::vector<std::size_t> pareto_front(const std::vector<MeasuredLevels>& measured) {
  std::vector<std::size_t> order(measured.size());
  for (std::size_t k = 0; k < order.size(); k++)
    order[k] = k;
  // By patterns, then errors, then the order measured: each member is
  // then the first with fewer errors than all before it.
  std::stable_sort(order.begin(), order.end(), [&measured](std::size_t a, std::size_t b) {
    const MeasuredLevels& x = measured[a];
    const MeasuredLevels& y = measured[b];
    if (x.patterns != y.patterns)
      return x.patterns < y.patterns;
    return x.bad + x.missed < y.bad + y.missed;
  });
  std::vector<std::size_t> front;
  for (std::size_t k : order) {
    unsigned long long errors = measured[k].bad + measured[k].missed;
    if (front.empty() || errors < measured[front.back()].bad + measured[front.back()].missed)
      front.push_back(k);
  }
  return front;
}

MeasureEnd search_levels(const FoldedList& list, const GenerationStart& start,
                         const SearchSettings& settings, const FoldScorer& scorer,
                         SearchOutcome& outcome, InputFault& fault) {
  outcome = SearchOutcome();
  unsigned most_levels = kHighestLevel - start.first_level + 1;
  // A sequence of its own, apart from the folds' though from the same seed.
  RandomSequence random{settings.seed ^ 0x5EA5C4ED5EA5C4EDULL};
  std::set<std::string> seen;
  std::vector<std::vector<LevelParameters>> candidates;
  // Above a high first level a set keeps the levels that remain.
  for (const char* text : kFirstCandidates) {
    std::vector<LevelParameters> levels = parse_levels(text);
    levels.resize(std::min<std::size_t>(levels.size(), most_levels));
    if (seen.insert(levels_text(levels)).second)
      candidates.push_back(levels);
  }
  // The first levels of a set are mostly those of others measured before.
  PrefixCache cache;
  MeasureSettings later = settings.measure;
  later.cache = &cache;
  // The first round is measured whole, whatever the budget.
  MeasureSettings first = later;
  first.stop = nullptr;
  while (!candidates.empty()) {
    std::vector<std::vector<FoldOutcome>> outcomes;
    MeasureEnd end =
        measure_levels(list, start, candidates, outcome.rounds == 0 ? first : settings.measure,
                       scorer, outcomes, fault);
    if (end == MeasureEnd::failed)
      return end;
    if (end == MeasureEnd::stopped)
      break;
    for (std::size_t c = 0; c < candidates.size(); c++) {
      MeasuredLevels measured;
      measured.levels = candidates[c];
      for (const FoldOutcome& fold : outcomes[c]) {
        measured.patterns += fold.patterns;
        measured.bad += fold.held_out.bad;
        measured.missed += fold.held_out.missed;
      }
      measured.patterns /= outcomes[c].size();
      outcome.measured.push_back(measured);
    }
    outcome.rounds++;
    if (settings.round_done != nullptr) {
      settings.round_done(settings.context, outcome.rounds, outcome.measured,
                          pareto_front(outcome.measured).size());
    }
    if (settings.rounds != 0 && outcome.rounds == settings.rounds)
      break;
    candidates = next_round(outcome.measured, most_levels, seen, random);
  }
  return MeasureEnd::measured;
}

namespace {

// The levels of text, "--level" values joined by spaces.
std::vector<LevelParameters> parse_levels(const char* text) {
  std::vector<LevelParameters> levels;
  std::string_view rest(text);
  while (!rest.empty()) {
    std::size_t space = rest.find(' ');
    LevelParameters level;
    if (parse_level(rest.substr(0, space), level))
      levels.push_back(level);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return levels;
}

// The candidates of the next round: each a change or two of a member of
// the front, half of them of those with the fewer errors, or now and then
// of another set among the best by errors; no set measured before.
std::vector<std::vector<LevelParameters>> next_round(const std::vector<MeasuredLevels>& measured,
                                                     unsigned most_levels,
                                                     std::set<std::string>& seen,
                                                     RandomSequence& random) {
  std::vector<std::size_t> front = pareto_front(measured);
  std::vector<std::size_t> by_errors(measured.size());
  for (std::size_t k = 0; k < by_errors.size(); k++)
    by_errors[k] = k;
  std::stable_sort(by_errors.begin(), by_errors.end(), [&measured](std::size_t a, std::size_t b) {
    return measured[a].bad + measured[a].missed < measured[b].bad + measured[b].missed;
  });
  // The members of the front worth using, with at most twice the fewest
  // errors: the front's last, which has the most patterns, comes in.
  auto errors = [&measured](std::size_t k) { return measured[k].bad + measured[k].missed; };
  std::vector<std::size_t> useful;
  for (std::size_t k : front) {
    if (errors(k) <= 2 * errors(front.back()))
      useful.push_back(k);
  }
  std::vector<std::vector<LevelParameters>> candidates;
  for (unsigned tries = 0; candidates.size() < kRoundCandidates && tries < 100; tries++) {
    std::uint64_t draw = random_below(random, 4);
    std::size_t parent =
        draw < 2    ? useful[random_below(random, useful.size())]
        : draw == 2 ? front[random_below(random, front.size())]
                    : by_errors[random_below(random, std::min<std::size_t>(by_errors.size(), 8))];
    std::vector<LevelParameters> levels = measured[parent].levels;
    unsigned changes = 1 + static_cast<unsigned>(random_below(random, 2));
    bool changed = false;
    for (unsigned c = 0; c < changes; c++)
      changed = mutate(levels, most_levels, random) || changed;
    if (changed && seen.insert(levels_text(levels)).second)
      candidates.push_back(levels);
  }
  return candidates;
}

// Changes one thing of levels: a threshold, a weight, a length, the
// weights in finer steps, all thresholds together, or a level added or
// dropped.  False when the change left them as they were.
bool mutate(std::vector<LevelParameters>& levels, unsigned most_levels, RandomSequence& random) {
  // The first level more often than each other: what it chooses, all the
  // levels after it correct.
  std::size_t k = random_below(random, 4) == 0 ? 0 : random_below(random, levels.size());
  LevelParameters& level = levels[k];
  const std::vector<LevelParameters> before = levels;
  switch (random_below(random, 16)) {
    case 0:
    case 1:
    case 2:
      level.threshold = step(level.threshold, kHighestThreshold, random);
      break;
    case 10:
    case 13:
    case 14:
    case 15:
      refine(level, random);
      break;
    case 11:
      if (levels.size() < most_levels) {
        // A last level of short patterns that takes whatever it finds:
        // the few letters about each error the levels before left.
        LevelParameters added = levels.back();
        added.longest = std::min(added.shortest + 1, kLongestSearched);
        added.good_weight = 1;
        added.bad_weight = 1;
        added.threshold = 1;
        levels.push_back(added);
      }
      break;
    case 12:
      scale_thresholds(levels, random);
      break;
    case 3:
      level.good_weight = step(level.good_weight, kHighestWeight, random);
      break;
    case 4:
      level.bad_weight = step(level.bad_weight, kHighestWeight, random);
      break;
    case 5:
      if (random_below(random, 2) == 0 && level.shortest > 1) {
        level.shortest--;
      } else if (level.shortest < level.longest) {
        level.shortest++;
      }
      break;
    case 6:
    case 7:
      if (random_below(random, 2) == 0 && level.longest > level.shortest) {
        level.longest--;
      } else if (level.longest < kLongestSearched) {
        level.longest++;
      }
      break;
    case 8:
      if (levels.size() < most_levels) {
        // A level like the last, a little longer and less demanding.
        LevelParameters added = levels.back();
        added.longest = std::min(added.longest + 1, kLongestSearched);
        added.threshold = std::max<unsigned long long>(1, added.threshold / 2);
        levels.push_back(added);
      }
      break;
    default:
      if (levels.size() > 1)
        levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(k));
      break;
  }
  auto same = [](const LevelParameters& a, const LevelParameters& b) {
    return a.shortest == b.shortest && a.longest == b.longest && a.good_weight == b.good_weight &&
           a.bad_weight == b.bad_weight && a.threshold == b.threshold;
  };
  return !std::equal(levels.begin(), levels.end(), before.begin(), before.end(), same);
}

// A value up or down a step within 1 to highest: by one when small, else
// by one to about a third, so that both near and far values are tried.
unsigned long long step(unsigned long long value, unsigned long long highest,
                        RandomSequence& random) {
  unsigned long long by = value < 4 ? 1 : 1 + random_below(random, value / 3);
  if (random_below(random, 2) == 0)
    return value > by ? value - by : 1;
  return std::min(value + by, highest);
}

// A level's weights and threshold in finer steps: all three times two or
// three, which chooses as before, then the bad weight or the threshold a
// step of one up or down, so that the ratios between them move by less
// than a step of step.
void refine(LevelParameters& level, RandomSequence& random) {
  unsigned long long times = 2 + random_below(random, 2);
  if (level.good_weight * times <= kHighestWeight && level.bad_weight * times <= kHighestWeight &&
      level.threshold * times <= kHighestThreshold) {
    level.good_weight *= times;
    level.bad_weight *= times;
    level.threshold *= times;
  }
  // The good weight a step up is much as the two others a step down.
  bool bad_weight = random_below(random, 2) == 0;
  unsigned long long& value = bad_weight ? level.bad_weight : level.threshold;
  unsigned long long highest = bad_weight ? kHighestWeight : kHighestThreshold;
  if (random_below(random, 2) == 0) {
    value = value > 1 ? value - 1 : 1;
  } else {
    value = std::min(value + 1, highest);
  }
}

// The thresholds above one a quarter up or down together, each by one at
// least: fewer patterns or fewer errors with the levels' shares kept.  A
// threshold of one, a level that takes all it finds, stays.
void scale_thresholds(std::vector<LevelParameters>& levels, RandomSequence& random) {
  bool up = random_below(random, 2) == 0;
  for (LevelParameters& level : levels) {
    if (level.threshold < 2)
      continue;
    unsigned long long by = std::max<unsigned long long>(1, level.threshold / 4);
    level.threshold = up ? std::min(level.threshold + by, kHighestThreshold)
                         : std::max<unsigned long long>(2, level.threshold - by);
  }
}

}  // namespace

}  // namespace tuning
