// The folds of a list and the generations and scores of each.
#include "tuning/folds.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "generate/alphabet.h"
#include "tuning/random.h"

#if GENERATE_HAS_THREADS
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

namespace tuning {

using namespace generation;

namespace {

// One generation to make: a candidate's patterns for one fold.
struct FoldTask {
  // Index into candidates, and first index of the outcomes table.
  std::size_t candidate;
  unsigned fold;
};

// A generation made, its texts still to be scored.
struct MadeFold {
  // Travels with the texts because folds are scored in the order they are finished, not the order
  // of the tasks; it says which outcome they belong to.
  FoldTask task;
  std::string train;
  std::string test;
  std::string patterns;
  // False when the training lines could not be read: patterns is then left empty, and fault is
  // what the caller gets.
  bool read;
  InputFault fault;
};

// Counts the lines of text, each ended by a LF.
std::size_t count_lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The most prefixes a cache keeps.
constexpr std::size_t kCachedPrefixes = 256;

// The key of the first count levels of a set.
std::string prefix_key(const std::vector<LevelParameters>& levels, std::size_t count) {
  // The fold is added by the cache, but the list, its split, the alphabet, the starting patterns,
  // the first level and the minimums are in no key. One cache must therefore serve only measures
  // that agree in all of these.
  std::string key;
  for (std::size_t k = 0; k < count; k++) {
    const LevelParameters& level = levels[k];
    key += std::to_string(level.shortest) + "-" + std::to_string(level.longest) + ":" +
           std::to_string(level.good_weight) + "," + std::to_string(level.bad_weight) + "," +
           std::to_string(level.threshold) + " ";
  }
  return key;
}

// Makes the patterns of one task on jobs threads of the engine, from the
// patterns of its first levels where the cache keeps them.
void make_fold(const FoldedList& list, const GenerationStart& base,
               std::span<const std::vector<LevelParameters>> candidates, const FoldTask& task,
               unsigned jobs, PrefixCache* cache, MadeFold& made) {
  made.task = task;
  fold_texts(list, task.fold, made.train, made.test);
  GenerationStart start;
  start.alphabet = base.alphabet;
  start.patterns = base.patterns;
  start.first_level = base.first_level;
  start.levels = candidates[task.candidate];
  start.left = base.left;
  start.right = base.right;
  ListGeneration generation;
  const Reporter silent;
  if (cache == nullptr) {
    made.read = generate_from_list(start, made.train, "training lines", jobs, silent, generation,
                                   made.fault);
  } else {
    // With a cache the levels run one at a time here, not all within generate_from_list, so that
    // the patterns between two levels can be looked up and kept.
    unsigned highest = 0;
    made.read =
        read_list(start, made.train, "training lines", silent, generation, highest, made.fault);
    const std::vector<LevelParameters>& levels = start.levels;
    std::size_t done = 0;
    // Longest prefix first, and never the whole set. With three levels it looks for the first two,
    // then the first one; a hit on two leaves only the third to run, numbered first_level + 2. An
    // empty set starts k at 0 and looks for nothing.
    for (std::size_t k = levels.empty() ? 0 : levels.size() - 1; made.read && k >= 1; k--) {
      if (auto trie = cache->find(task.fold, prefix_key(levels, k))) {
        // A copy, as the cached patterns are shared with other threads and the levels still to
        // come change generation's own.
        generation.trie = *trie;
        done = k;
        break;
      }
    }
    for (; made.read && done < levels.size(); done++) {
      run_levels(start, start.first_level + static_cast<unsigned>(done),
                 std::vector<LevelParameters>(1, levels[done]), highest, jobs, silent, generation);
      // The patterns after the last level are not kept, so a set of one level adds nothing to the
      // cache.
      if (done + 1 < levels.size())
        cache->keep(task.fold, prefix_key(levels, done + 1), generation.trie);
    }
  }
  if (made.read)
    write_patterns(generation.trie, generation.alphabet, made.patterns);
}

// Scores a made fold into its outcome; false when the scorer failed.
bool score_fold(MadeFold& made, const MeasureSettings& settings, const FoldScorer& scorer,
                FoldOutcome& outcome) {
  // Counted before the texts are moved out below.
  outcome.train_lines = count_lines(made.train);
  outcome.test_lines = count_lines(made.test);
  outcome.patterns = count_lines(made.patterns);
  outcome.pattern_bytes = made.patterns.size();
  if (!scorer.score(scorer.context, made.patterns, made.test, outcome.held_out))
    return false;
  if (settings.score_training &&
      !scorer.score(scorer.context, made.patterns, made.train, outcome.training))
    return false;
  // Has to come last: both scorings read the texts that are moved away here.
  if (settings.keep_texts) {
    outcome.train = std::move(made.train);
    outcome.test = std::move(made.test);
    outcome.pattern_text = std::move(made.patterns);
  }
  return true;
}

}  // namespace

// Hands out shared ownership, so the patterns stay valid for the caller even when another thread's
// keep drops the entry right after the lock is released.
std::shared_ptr<const PatternTrie> PrefixCache::find(unsigned fold, const std::string& levels) {
#if GENERATE_HAS_THREADS
  std::lock_guard<std::mutex> lock(mutex_);
#endif
  auto found = entries_.find(std::to_string(fold) + "|" + levels);
  if (found == entries_.end())
    return nullptr;
  // Each find that hits and each keep takes a new tick, so the smallest used marks the entry left
  // alone the longest.
  found->second.used = ++clock_;
  return found->second.trie;
}

void PrefixCache::keep(unsigned fold, const std::string& levels, const PatternTrie& trie) {
  // Copied before the lock is taken, so that other workers need not wait for the copy.
  auto kept = std::make_shared<const PatternTrie>(trie);
#if GENERATE_HAS_THREADS
  std::lock_guard<std::mutex> lock(mutex_);
#endif
  // Two workers may both miss the same prefix and both make it; the later one replaces the entry,
  // and the count does not grow.
  entries_[std::to_string(fold) + "|" + levels] = Entry{std::move(kept), ++clock_};
  // A call adds one entry at most, so dropping one is enough to return to the limit. The entry
  // just added has the highest tick and is not the one dropped.
  if (entries_.size() > kCachedPrefixes) {
    auto oldest = entries_.begin();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
      if (entry->second.used < oldest->second.used)
        oldest = entry;
    }
    entries_.erase(oldest);
  }
}

std::vector<std::string_view> list_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  std::string_view line;
  while (next_line_of(bytes, at, line))
    lines.push_back(line);
  return lines;
}

void split_into_folds(unsigned folds, std::uint64_t seed, FoldedList& list) {
  std::size_t count = list.lines.size();
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  RandomSequence random{seed};
  // A Fisher-Yates shuffle from the end: place k - 1 swaps with a place drawn from the first k.
  // The draws and their order decide the split, so a change to either gives other folds for the
  // same seed.
  for (std::size_t k = count; k > 1; k--)
    std::swap(order[k - 1], order[random_below(random, k)]);
  list.folds = folds;
  list.fold_of.assign(count, 0);
  // Deals the shuffled lines out in turn: ten lines in three folds give fold 0 four lines and
  // folds 1 and 2 three each.
  for (std::size_t k = 0; k < count; k++)
    list.fold_of[order[k]] = static_cast<std::uint32_t>(k % folds);
}

void fold_texts(const FoldedList& list, unsigned fold, std::string& train, std::string& test) {
  train.clear();
  test.clear();
  for (std::size_t k = 0; k < list.lines.size(); k++) {
    std::string& text = list.fold_of[k] == fold ? test : train;
    text += list.lines[k];
    text += '\n';
  }
}

MeasureEnd measure_levels(const FoldedList& list, const GenerationStart& start,
                          std::span<const std::vector<LevelParameters>> candidates,
                          const MeasureSettings& settings, const FoldScorer& scorer,
                          std::vector<std::vector<FoldOutcome>>& outcomes, InputFault& fault) {
  // Sized in full before any work, so a measure that stops or fails leaves default outcomes for
  // the folds it did not score.
  outcomes.assign(candidates.size(), std::vector<FoldOutcome>(list.folds));
  std::vector<FoldTask> tasks;
  for (std::size_t c = 0; c < candidates.size(); c++) {
    for (unsigned f = 0; f < list.folds; f++)
      tasks.push_back({c, f});
  }
  unsigned jobs = settings.jobs == 0 ? 1 : settings.jobs;
  auto stopped = [&settings]() {
    return settings.stop != nullptr && settings.stop(settings.stop_context);
  };
  // Each worker makes one fold at a time; the threads left over go to the
  // engine of each, so that no more run than jobs.
  [[maybe_unused]] std::size_t workers = std::min<std::size_t>(jobs, tasks.size());
#if GENERATE_HAS_THREADS
  if (workers > 1) {
    // Rounded down: 8 jobs for 3 tasks give 3 workers with 2 engine threads each, and 8 jobs for
    // 20 tasks give 8 workers with 1 each.
    auto engine_jobs = static_cast<unsigned>(jobs / workers);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<MadeFold> made;
    std::size_t finished = 0;
    auto work = [&]() {
      for (;;) {
        // Looked at between folds only, so a fold already begun is still made to its end.
        if (stopping.load(std::memory_order_relaxed))
          break;
        std::size_t t = next.fetch_add(1, std::memory_order_relaxed);
        if (t >= tasks.size())
          break;
        MadeFold fold;
        make_fold(list, start, candidates, tasks[t], engine_jobs, settings.cache, fold);
        std::lock_guard<std::mutex> lock(mutex);
        made.push_back(std::move(fold));
        ready.notify_one();
      }
      // Counted after the worker's last push and under the same mutex, so an empty queue with
      // finished == workers means that no fold is still to come.
      std::lock_guard<std::mutex> lock(mutex);
      finished++;
      ready.notify_one();
    };
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; w++)
      threads.emplace_back(work);
    MeasureEnd end = MeasureEnd::measured;
    std::size_t scored = 0;
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex);
      // The time limit lets the loop below ask the caller's stop even while no fold gets ready.
      ready.wait_for(lock, std::chrono::milliseconds(100),
                     [&]() { return !made.empty() || finished == workers; });
      if (made.empty()) {
        if (finished == workers)
          break;
        // Released first, so that workers can hand in folds while the caller's stop runs.
        lock.unlock();
        if (end == MeasureEnd::measured && stopped()) {
          end = MeasureEnd::stopped;
          stopping = true;
        }
        continue;
      }
      MadeFold fold = std::move(made.front());
      made.pop_front();
      lock.unlock();
      // After a stop or failure the loop goes on only to empty the queue until every worker has
      // finished; these folds are dropped unscored, and the first fault stands.
      if (end != MeasureEnd::measured)
        continue;
      if (!fold.read) {
        fault = fold.fault;
        end = MeasureEnd::failed;
        stopping = true;
        continue;
      }
      if (!score_fold(fold, settings, scorer, outcomes[fold.task.candidate][fold.task.fold])) {
        end = MeasureEnd::failed;
        stopping = true;
        continue;
      }
      scored++;
    }
    // The workers hold references to locals of this block, so they must end before it is left.
    for (std::thread& thread : threads)
      thread.join();
    if (end == MeasureEnd::measured && scored < tasks.size())
      end = MeasureEnd::stopped;
    return end;
  }
#endif
  // The way without worker threads: one fold after another, each with all the jobs for its engine,
  // and the first failure returns at once.
  for (const FoldTask& task : tasks) {
    if (stopped())
      return MeasureEnd::stopped;
    MadeFold fold;
    make_fold(list, start, candidates, task, jobs, settings.cache, fold);
    if (!fold.read) {
      fault = fold.fault;
      return MeasureEnd::failed;
    }
    if (!score_fold(fold, settings, scorer, outcomes[task.candidate][task.fold]))
      return MeasureEnd::failed;
  }
  return MeasureEnd::measured;
}

}  // namespace tuning
