// The levels and passes of a generation, and the hyphenation of the list
// with the patterns made.
#include "generate/engine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstring>
#if GENERATE_HAS_THREADS
#include <thread>
#endif

#include "generate/pool.h"

namespace generation {

namespace {

// The largest alphabet whose trie nodes hold a table of children by code;
// a larger one keeps them in a hash table.
constexpr std::uint32_t kDenseCodes = 64;

// The threads of a pass take its words in chunks of this many, each the
// next chunk not yet taken, so that a thread slowed by other programs
// holds up none of the others.
constexpr std::size_t kChunkWords = 512;

// The fewest slots of a part of a count table.
constexpr std::size_t kFewestSlots = 64;

// The progress is called about once in this many words.
constexpr std::size_t kProgressBlock = 8192;

// The widest pattern gap a level tries, and the liveness flags of its dots.
constexpr unsigned kDotFlags = kLongestPattern + 1;

// The weighted good and bad occurrences of each candidate of one pass, in
// an open hash table keyed by the candidate's codes packed into stride
// words of bits bits each.
struct CountTable {
  unsigned bits = 0;
  unsigned length = 0;
  unsigned stride = 0;
  std::vector<std::uint64_t> keys;
  std::vector<std::uint64_t> good;
  std::vector<std::uint64_t> bad;
  std::size_t used = 0;
};

// What one pass works with: its level, the candidates' length and dot.
struct PassShape {
  unsigned level;
  unsigned length;
  unsigned dot;
};

// One thread's tables, each on cache lines of its own so that no two
// threads write to one line.  Its counts are split in parts by the
// candidates' hashes, as many as there are threads, but no more than there
// are cores: after the counting, thread k of the first threads adds the
// part k of every other thread to its own, so that they merge their counts
// side by side.  With more threads than cores, parts for every thread would
// cost memory with the square of the threads, and merge no faster.
struct alignas(64) Worker {
  std::vector<CountTable> parts;
  HyphenTotals totals;
};

// What the patterns so far give each word, kept from pass to pass so that
// a pass matches only the patterns the pass before added.  For word w,
// whose codes start at start, the gap behind its code k is at start + w +
// k + 1 (the slot at start + w is the gap in front of its first edge).
// values holds the largest value of a pattern up to 9 at each gap.
// knocks holds, for the patterns of this level or above, what is needed to
// know whether one stands inside a candidate's window: for each dot a of
// such a pattern at the gap, four bits of the fewest codes it reaches
// behind the gap (one less when a is 0, where it is at least 1; 15 for
// none).
struct WordStates {
  std::vector<std::uint8_t> values;
  std::vector<std::uint64_t> knocks;
};

struct WordStates;

// What the threads of one pass share: the patterns new to the words, the
// pass, the tables, and the next chunk of words to take.
struct PassWork {
  const PatternTrie* added = nullptr;
  const Generation* generation = nullptr;
  PassShape shape{};
  unsigned bits = 0;
  std::vector<Worker>* workers = nullptr;
  std::size_t parts = 1;  // of each worker's counts
  WordStates* states = nullptr;
  const Reporter* progress = nullptr;
  std::atomic<std::size_t> next_word{0};
};

// What the threads that hyphenate the list at the end share: its inputs,
// and each one's text and totals.
struct ListWork {
  const PatternTrie* trie;
  const Dictionary* dictionary;
  const Alphabet* alphabet;
  unsigned left;
  unsigned right;
  bool write;
  std::vector<std::string> lists;
  std::vector<HyphenTotals> totals;
};

// A pattern decided in the pass before, still to be matched against the
// words: where its codes start among the pending codes, how many, and its
// value and dot.
struct PendingEntry {
  std::uint32_t first;
  std::uint8_t length;
  std::uint8_t value;
  std::uint8_t dot;
};

// The patterns still to be matched.  The hopeless ones stand only here:
// they count only in the pass after the one that found them, and go with
// the level, so the trie of all patterns never holds them.
struct PendingPatterns {
  std::vector<std::uint32_t> codes;
  std::vector<PendingEntry> entries;
};

// No pattern of the level at a gap.
constexpr std::uint64_t kNoKnocks = ~std::uint64_t{0};

// What the decisions of one pass added.
struct PassOutcome {
  unsigned long long good_patterns = 0;
  unsigned long long bad_patterns = 0;
  unsigned long long good_found = 0;
  unsigned long long bad_found = 0;
  bool more_to_come = false;
};

std::uint32_t trie_child(const PatternTrie& trie, std::uint32_t node, std::uint32_t code);
std::uint32_t trie_insert(PatternTrie& trie, const std::uint32_t* codes, std::size_t length);
void add_entry(PatternTrie& trie, std::uint32_t node, std::uint8_t value, std::uint8_t dot);
void grow_slots(PatternTrie& trie);
std::size_t slot_of(std::uint64_t key, std::size_t mask);
void add_pending(PendingPatterns& pending, const std::uint32_t* codes, std::size_t length,
                 std::uint8_t value, std::uint8_t dot);
void pend_entries(const PatternTrie& trie, unsigned lowest, PendingPatterns& pending);
std::vector<std::uint32_t> node_codes(const PatternTrie& trie, std::uint32_t node);
void hyphenate_word(const PatternTrie& trie, const std::uint32_t* word, std::size_t edged,
                    std::uint8_t* values);
void apply_new_patterns(const PatternTrie& added, const std::uint32_t* word, std::size_t edged,
                        unsigned level, std::uint8_t* values, std::uint64_t* knocks);
void note_knock(std::uint64_t& knocks, unsigned dot, unsigned behind);
bool knocked_out(std::uint64_t knocks, unsigned length, unsigned dot);
void hyphenate_share(void* context, unsigned participant);
HyphenTotals hyphenate_range(const ListWork& work, std::size_t first, std::size_t end,
                             std::string* list);
void run_share(void* context, unsigned participant);
void run_words(const PassWork& work, std::size_t first, std::size_t end, Worker& worker);
void merge_share(void* context, unsigned participant);
std::size_t part_of(const std::uint64_t* key, unsigned stride, std::size_t parts);
std::size_t count_parts(unsigned jobs);
PassOutcome run_pass(const Generation& generation, const LevelParameters& parameters,
                     const PassShape& shape, SharePool& pool, std::vector<Worker>& workers,
                     PatternTrie& trie, WordStates& states, PendingPatterns& pending,
                     const Reporter& reporter);
bool decide(PatternTrie& trie, const LevelParameters& parameters, const PassShape& shape,
            const std::uint32_t* codes, std::uint64_t good, std::uint64_t bad, PassOutcome& outcome,
            PendingPatterns& pending);
void start_counts(CountTable& table, unsigned bits, unsigned length);
void count_candidate(Worker& worker, const std::uint32_t* codes, std::uint64_t good,
                     std::uint64_t bad);
void count_packed(CountTable& table, const std::uint64_t* key, std::uint64_t good,
                  std::uint64_t bad);
bool find_packed(const CountTable& table, const std::uint64_t* key, std::size_t& slot);
void grow_counts(CountTable& table);
std::size_t hash_key(const std::uint64_t* key, unsigned stride);
void pack_codes(const std::uint32_t* codes, unsigned length, unsigned bits, std::uint64_t* key);
void unpack_codes(const std::uint64_t* key, unsigned length, unsigned bits, std::uint32_t* codes);
void dot_order(unsigned length, std::vector<unsigned>& dots);
void report_pass_totals(const HyphenTotals& totals, const Reporter& reporter);
std::string formatted(const char* format, double value);
void say(const Reporter& reporter, const std::string& line);

}  // namespace

unsigned available_cores() {
#if GENERATE_HAS_THREADS
  unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores;
#else
  return 1;
#endif
}

void start_trie(PatternTrie& trie, std::uint32_t highest_code) {
  trie = PatternTrie();
  trie.codes = highest_code + 1;
  trie.parent.push_back(0);
  trie.code.push_back(0);
  trie.first_entry.push_back(kNoEntry);
  trie.dense = trie.codes <= kDenseCodes;
  if (trie.dense) {
    trie.children.assign(trie.codes, 0);
  } else {
    trie.root_children.assign(trie.codes, 0);
    trie.slot_key.assign(1024, 0);
    trie.slot_child.assign(1024, 0);
  }
}

void add_starting_patterns(PatternTrie& trie, const StartingPatterns& patterns) {
  for (std::size_t p = 0; p < patterns.codes.size(); p++) {
    const std::vector<std::uint32_t>& codes = patterns.codes[p];
    std::uint32_t node = trie_insert(trie, codes.data(), codes.size());
    for (std::size_t gap = 0; gap < patterns.values[p].size(); gap++) {
      if (patterns.values[p][gap] != 0)
        add_entry(trie, node, patterns.values[p][gap], static_cast<std::uint8_t>(gap));
    }
  }
}

void generate_patterns(const Generation& generation, PatternTrie& trie, const Reporter& reporter) {
  std::size_t words = word_count(*generation.dictionary);
  unsigned jobs = generation.jobs == 0 ? 1 : generation.jobs;
  if (jobs > words / 256 + 1)
    jobs = static_cast<unsigned>(words / 256 + 1);
  SharePool pool(jobs);
  std::vector<Worker> workers(jobs);
  WordStates states;
  states.values.assign(generation.dictionary->codes.size() + words, 0);
  // The patterns there are at the start are new to the words.
  PendingPatterns pending;
  pend_entries(trie, 0, pending);
  std::vector<unsigned> dots;
  for (std::size_t k = 0; k < generation.levels.size(); k++) {
    unsigned level = generation.first_level + static_cast<unsigned>(k);
    const LevelParameters& parameters = generation.levels[k];
    if (k == 0 && level <= generation.highest_starting_value) {
      say(reporter, "Largest hyphenation value " +
                        std::to_string(generation.highest_starting_value) +
                        " in patterns should be less than hyph_start");
    }
    // Patterns of the level or above stand only among the starting ones.
    states.knocks.assign(states.values.size(), kNoKnocks);
    if (k > 0)
      pend_entries(trie, level, pending);
    bool live[kDotFlags];
    std::fill(live, live + kDotFlags, true);
    unsigned long long total = 0;
    for (unsigned length = parameters.shortest; length <= parameters.longest; length++) {
      dot_order(length, dots);
      for (unsigned dot : dots) {
        if (!live[dot])
          continue;
        PassShape shape{level, length, dot};
        PassOutcome outcome =
            run_pass(generation, parameters, shape, pool, workers, trie, states, pending, reporter);
        live[dot] = outcome.more_to_come;
        total += outcome.good_patterns;
      }
      // A dead dot kills its right neighbour for the longer patterns, one
      // step a length: going down, each flag looks at one not yet changed.
      for (unsigned dot = kDotFlags - 1; dot >= 1; dot--) {
        if (!live[dot - 1])
          live[dot] = false;
      }
    }
    // The last pass's hopeless patterns go with the level; its chosen ones
    // are still to be matched.
    std::erase_if(pending.entries,
                  [](const PendingEntry& entry) { return entry.value == kHopeless; });
    say(reporter,
        "total of " + std::to_string(total) + " patterns at hyph_level " + std::to_string(level));
  }
}

HyphenTotals hyphenate_list(const PatternTrie& trie, const Dictionary& dictionary,
                            const Alphabet& alphabet, unsigned left, unsigned right,
                            std::string* list, unsigned jobs) {
  std::size_t words = word_count(dictionary);
  if (jobs > words / 256 + 1)
    jobs = static_cast<unsigned>(words / 256 + 1);
  ListWork work{&trie, &dictionary, &alphabet, left, right, list != nullptr, {}, {}};
  work.lists.resize(jobs);
  work.totals.resize(jobs);
  if (jobs <= 1) {
    work.totals[0] = hyphenate_range(work, 0, words, list);
  } else {
    SharePool pool(jobs);
    pool.run(hyphenate_share, &work);
  }
  HyphenTotals totals;
  for (unsigned k = 0; k < jobs; k++) {
    totals.good += work.totals[k].good;
    totals.bad += work.totals[k].bad;
    totals.missed += work.totals[k].missed;
    if (list != nullptr && jobs > 1)
      *list += work.lists[k];
  }
  return totals;
}

void write_patterns(const PatternTrie& trie, const Alphabet& alphabet, std::string& out) {
  // Each string with entries, its values merged by the largest at each gap.
  struct Written {
    std::vector<std::uint32_t> codes;
    std::vector<std::uint8_t> values;
  };
  std::vector<Written> patterns;
  for (std::uint32_t node = 1; node < trie.first_entry.size(); node++) {
    if (trie.first_entry[node] == kNoEntry)
      continue;
    Written pattern{node_codes(trie, node), {}};
    pattern.values.assign(pattern.codes.size() + 1, 0);
    bool kept = false;
    for (std::uint32_t e = trie.first_entry[node]; e != kNoEntry; e = trie.entries[e].next) {
      const PatternEntry& entry = trie.entries[e];
      if (entry.value > kHighestLevel || entry.dot > pattern.codes.size())
        continue;
      pattern.values[entry.dot] = std::max(pattern.values[entry.dot], entry.value);
      kept = true;
    }
    if (kept)
      patterns.push_back(std::move(pattern));
  }
  // Code order, a string before its extensions.
  std::sort(patterns.begin(), patterns.end(),
            [](const Written& a, const Written& b) { return a.codes < b.codes; });
  for (const Written& pattern : patterns) {
    if (pattern.values[0] != 0)
      out += static_cast<char>('0' + pattern.values[0]);
    for (std::size_t k = 0; k < pattern.codes.size(); k++) {
      out += alphabet.written[pattern.codes[k]];
      if (pattern.values[k + 1] != 0)
        out += static_cast<char>('0' + pattern.values[k + 1]);
    }
    out += '\n';
  }
}

void report_totals(const HyphenTotals& totals, const Reporter& reporter) {
  report_pass_totals(totals, reporter);
}

namespace {

// The child of node by code, or 0 when it has none.
inline std::uint32_t trie_child(const PatternTrie& trie, std::uint32_t node, std::uint32_t code) {
  if (trie.dense)
    return trie.children[static_cast<std::size_t>(node) * trie.codes + code];
  if (node == 0)
    return trie.root_children[code];
  std::uint64_t key = static_cast<std::uint64_t>(node) << 32 | code;
  std::size_t mask = trie.slot_key.size() - 1;
  for (std::size_t slot = slot_of(key, mask);; slot = (slot + 1) & mask) {
    std::uint64_t there = trie.slot_key[slot];
    if (there == key)
      return trie.slot_child[slot];
    if (there == 0)
      return 0;
  }
}

// The node of the string codes, made with its missing prefixes.
std::uint32_t trie_insert(PatternTrie& trie, const std::uint32_t* codes, std::size_t length) {
  std::uint32_t node = 0;
  for (std::size_t k = 0; k < length; k++) {
    std::uint32_t child = trie_child(trie, node, codes[k]);
    if (child == 0) {
      child = static_cast<std::uint32_t>(trie.parent.size());
      trie.parent.push_back(node);
      trie.code.push_back(codes[k]);
      trie.first_entry.push_back(kNoEntry);
      if (trie.dense) {
        trie.children.resize(trie.children.size() + trie.codes, 0);
        trie.children[static_cast<std::size_t>(node) * trie.codes + codes[k]] = child;
      } else if (node == 0) {
        trie.root_children[codes[k]] = child;
      } else {
        if (2 * (trie.slots_used + 1) > trie.slot_key.size())
          grow_slots(trie);
        std::uint64_t key = static_cast<std::uint64_t>(node) << 32 | codes[k];
        std::size_t mask = trie.slot_key.size() - 1;
        std::size_t slot = slot_of(key, mask);
        while (trie.slot_key[slot] != 0)
          slot = (slot + 1) & mask;
        trie.slot_key[slot] = key;
        trie.slot_child[slot] = child;
        trie.slots_used++;
      }
    }
    node = child;
  }
  return node;
}

// Adds the entry (value, dot) to node.
void add_entry(PatternTrie& trie, std::uint32_t node, std::uint8_t value, std::uint8_t dot) {
  trie.entries.push_back({value, dot, trie.first_entry[node]});
  trie.first_entry[node] = static_cast<std::uint32_t>(trie.entries.size() - 1);
}

// Doubles the hash table of the children.
void grow_slots(PatternTrie& trie) {
  std::vector<std::uint64_t> keys(trie.slot_key.size() * 2, 0);
  std::vector<std::uint32_t> children(keys.size(), 0);
  std::size_t mask = keys.size() - 1;
  for (std::size_t s = 0; s < trie.slot_key.size(); s++) {
    if (trie.slot_key[s] == 0)
      continue;
    std::size_t slot = slot_of(trie.slot_key[s], mask);
    while (keys[slot] != 0)
      slot = (slot + 1) & mask;
    keys[slot] = trie.slot_key[s];
    children[slot] = trie.slot_child[s];
  }
  trie.slot_key = std::move(keys);
  trie.slot_child = std::move(children);
}

// The first slot to look at for key.
inline std::size_t slot_of(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}

// Adds a pattern to those still to be matched.
void add_pending(PendingPatterns& pending, const std::uint32_t* codes, std::size_t length,
                 std::uint8_t value, std::uint8_t dot) {
  pending.entries.push_back({static_cast<std::uint32_t>(pending.codes.size()),
                             static_cast<std::uint8_t>(length), value, dot});
  pending.codes.insert(pending.codes.end(), codes, codes + length);
}

// Adds to pending every entry of trie of value lowest or above.
void pend_entries(const PatternTrie& trie, unsigned lowest, PendingPatterns& pending) {
  for (std::uint32_t node = 1; node < trie.first_entry.size(); node++) {
    for (std::uint32_t e = trie.first_entry[node]; e != kNoEntry; e = trie.entries[e].next) {
      if (trie.entries[e].value >= lowest) {
        std::vector<std::uint32_t> codes = node_codes(trie, node);
        add_pending(pending, codes.data(), codes.size(), trie.entries[e].value,
                    trie.entries[e].dot);
      }
    }
  }
}

// The codes of the string that ends at node.
std::vector<std::uint32_t> node_codes(const PatternTrie& trie, std::uint32_t node) {
  std::vector<std::uint32_t> codes;
  for (; node != 0; node = trie.parent[node])
    codes.push_back(trie.code[node]);
  std::reverse(codes.begin(), codes.end());
  return codes;
}

// Finds the largest value at each gap of the edged word: values[j + 1]
// for the gap behind word[j].
void hyphenate_word(const PatternTrie& trie, const std::uint32_t* word, std::size_t edged,
                    std::uint8_t* values) {
  std::memset(values, 0, edged + 1);
  for (std::size_t p = 0; p < edged; p++) {
    std::uint32_t node = trie_child(trie, 0, word[p]);
    for (std::size_t q = p; node != 0;) {
      for (std::uint32_t e = trie.first_entry[node]; e != kNoEntry; e = trie.entries[e].next) {
        const PatternEntry& entry = trie.entries[e];
        std::size_t at = p + entry.dot;
        if (entry.value <= kHighestLevel && entry.value > values[at])
          values[at] = entry.value;
      }
      if (++q == edged)
        break;
      node = trie_child(trie, node, word[q]);
    }
  }
}

// Hyphenates one participant's share of the list, the words in one piece
// of it, into its own text.
void hyphenate_share(void* context, unsigned participant) {
  auto& work = *static_cast<ListWork*>(context);
  std::size_t words = word_count(*work.dictionary);
  std::size_t parts = work.totals.size();
  std::size_t first = words * participant / parts;
  std::size_t end = words * (participant + 1) / parts;
  work.totals[participant] =
      hyphenate_range(work, first, end, work.write ? &work.lists[participant] : nullptr);
}

// Hyphenates the words first to end of the list as hyphenate_list does;
// each word's marks of weights are written as in one run over the whole
// list.
HyphenTotals hyphenate_range(const ListWork& work, std::size_t first, std::size_t end,
                             std::string* list) {
  const PatternTrie& trie = *work.trie;
  const Dictionary& dictionary = *work.dictionary;
  const Alphabet& alphabet = *work.alphabet;
  std::size_t left = work.left;
  std::size_t right = work.right;
  HyphenTotals totals;
  std::vector<std::uint8_t> values(dictionary.longest + 3, 0);
  for (std::size_t w = first; w < end; w++) {
    std::size_t start = dictionary.starts[w];
    std::size_t edged = dictionary.starts[w + 1] - start;
    std::size_t letters = edged - 2;
    const std::uint32_t* word = dictionary.codes.data() + start;
    const std::uint8_t* gaps = dictionary.gaps.data() + start;
    bool counted = letters >= left + right;
    if (counted) {
      hyphenate_word(trie, word, edged, values.data());
      for (std::size_t j = left; j + right <= letters; j++) {
        unsigned gap_weight = gaps[j] & kWeightBits;
        bool odd = (values[j + 1] & 1U) != 0;
        if ((gaps[j] & kHyphenBit) != 0) {
          (odd ? totals.good : totals.missed) += gap_weight;
        } else if (odd) {
          totals.bad += gap_weight;
        }
      }
    }
    if (list == nullptr)
      continue;
    unsigned weight = dictionary.word_weight[w];
    if (dictionary.weight_changed[w] != 0)
      *list += static_cast<char>('0' + weight);
    for (std::size_t j = 1; j <= letters; j++) {
      *list += alphabet.written[word[j]];
      if (j == letters)
        break;
      bool hyphen = (gaps[j] & kHyphenBit) != 0;
      if (counted && j >= left && j + right <= letters) {
        bool odd = (values[j + 1] & 1U) != 0;
        if (odd) {
          *list += static_cast<char>(hyphen ? alphabet.found : alphabet.erroneous);
        } else if (hyphen) {
          *list += static_cast<char>(alphabet.hyphen);
        }
      } else if (hyphen) {
        *list += static_cast<char>(alphabet.hyphen);
      }
      if ((gaps[j] & kWeightBits) != weight)
        *list += static_cast<char>('0' + (gaps[j] & kWeightBits));
    }
    *list += '\n';
  }
  return totals;
}

// Runs one participant's share of a pass: empties its count table, then
// takes chunks of words until none is left.
void run_share(void* context, unsigned participant) {
  auto& work = *static_cast<PassWork*>(context);
  Worker& worker = (*work.workers)[participant];
  worker.totals = HyphenTotals();
  worker.parts.resize(work.parts);
  for (CountTable& part : worker.parts)
    start_counts(part, work.bits, work.shape.length);
  std::size_t words = word_count(*work.generation->dictionary);
  const Reporter* reporter = participant == 0 ? work.progress : nullptr;
  std::size_t reported = 0;
  for (;;) {
    std::size_t first = work.next_word.fetch_add(kChunkWords, std::memory_order_relaxed);
    if (first >= words)
      break;
    if (reporter != nullptr && (first == 0 || first / kProgressBlock > reported)) {
      reported = first / kProgressBlock;
      reporter->progress(reporter->context, work.shape.level, work.shape.length, work.shape.dot,
                         first, words);
    }
    run_words(work, first, std::min(first + kChunkWords, words), worker);
  }
}

// Matches the patterns the pass before added against the words first to
// end, then adds up their totals and counts their candidates.
void run_words(const PassWork& work, std::size_t first, std::size_t end, Worker& worker) {
  const Generation& generation = *work.generation;
  const PatternTrie& added = *work.added;
  const PassShape& shape = work.shape;
  WordStates& states = *work.states;
  const Dictionary& dictionary = *generation.dictionary;
  std::size_t left = generation.left;
  std::size_t right = generation.right;
  std::size_t length = shape.length;
  std::size_t dot = shape.dot;
  bool odd_level = (shape.level & 1U) != 0;
  bool anything_added = !added.entries.empty();
  std::uint32_t window[kLongestPattern];
  HyphenTotals totals = worker.totals;
  for (std::size_t w = first; w < end; w++) {
    std::size_t start = dictionary.starts[w];
    std::size_t edged = dictionary.starts[w + 1] - start;
    std::size_t letters = edged - 2;
    const std::uint32_t* word = dictionary.codes.data() + start;
    std::uint8_t* values = states.values.data() + start + w;
    std::uint64_t* knocks = states.knocks.data() + start + w;
    // Every word keeps up with the patterns, counted or not: the list
    // written at the end is hyphenated again from the start.
    if (anything_added)
      apply_new_patterns(added, word, edged, shape.level, values, knocks);
    if (letters < left + right)
      continue;
    const std::uint8_t* gaps = dictionary.gaps.data() + start;
    for (std::size_t j = left; j + right <= letters; j++) {
      unsigned gap_weight = gaps[j] & kWeightBits;
      bool odd = (values[j + 1] & 1U) != 0;
      if ((gaps[j] & kHyphenBit) != 0) {
        (odd ? totals.good : totals.missed) += gap_weight;
      } else if (odd) {
        totals.bad += gap_weight;
      }
    }
    // The candidates' gaps: the window of length codes around each, dot
    // of them in front of it, stays inside the word and its edges.
    std::size_t low = std::max(dot, left + 1) - 1;
    std::size_t high_room = std::max(length - dot, right + 1);
    if (edged < high_room + low + 1)
      continue;
    std::size_t high = edged - 1 - high_room;
    for (std::size_t j = low; j <= high; j++) {
      bool hyphen = (gaps[j] & kHyphenBit) != 0;
      bool odd = (values[j + 1] & 1U) != 0;
      bool good = false;
      bool bad = false;
      if (odd_level) {
        good = hyphen && !odd;
        bad = !hyphen && !odd;
      } else {
        good = !hyphen && odd;
        bad = hyphen && odd;
      }
      if ((!good && !bad) || knocked_out(knocks[j + 1], shape.length, shape.dot))
        continue;
      std::uint64_t weight = gaps[j] & kWeightBits;
      std::memcpy(window, word + j + 1 - dot, length * sizeof window[0]);
      count_candidate(worker, window, good ? weight : 0, bad ? weight : 0);
    }
  }
  worker.totals = totals;
}

// Matches the patterns of added against the edged word: raises the values
// at its gaps (values[j + 1] for the gap behind word[j]) and notes where a
// pattern of the level or above stands.
void apply_new_patterns(const PatternTrie& added, const std::uint32_t* word, std::size_t edged,
                        unsigned level, std::uint8_t* values, std::uint64_t* knocks) {
  for (std::size_t p = 0; p < edged; p++) {
    std::uint32_t node = trie_child(added, 0, word[p]);
    for (std::size_t q = p; node != 0;) {
      for (std::uint32_t e = added.first_entry[node]; e != kNoEntry; e = added.entries[e].next) {
        const PatternEntry& entry = added.entries[e];
        std::size_t at = p + entry.dot;
        if (entry.value <= kHighestLevel && entry.value > values[at])
          values[at] = entry.value;
        if (entry.value >= level)
          note_knock(knocks[at], entry.dot, static_cast<unsigned>(q + 1 - p) - entry.dot);
      }
      if (++q == edged)
        break;
      node = trie_child(added, node, word[q]);
    }
  }
}

// Notes a pattern of the level at a gap: dot codes of it in front of the
// gap, behind codes behind it.
inline void note_knock(std::uint64_t& knocks, unsigned dot, unsigned behind) {
  unsigned kept = dot == 0 ? behind - 1 : behind;
  unsigned shift = 4 * dot;
  if (kept < ((knocks >> shift) & 15U))
    knocks = (knocks & ~(std::uint64_t{15} << shift)) | static_cast<std::uint64_t>(kept) << shift;
}

// Whether a pattern of the level stands inside the window of a candidate
// of length codes with the gap dot codes in: one that reaches no further
// in front of the gap and no further behind it.
inline bool knocked_out(std::uint64_t knocks, unsigned length, unsigned dot) {
  if (knocks == kNoKnocks)
    return false;
  for (unsigned front = 0; front <= dot; front++) {
    unsigned behind = (knocks >> (4 * front)) & 15U;
    if (behind == 15)
      continue;
    if (front == 0)
      behind++;
    if (behind <= length - dot)
      return true;
  }
  return false;
}

// Runs one pass: hyphenates and counts over all workers, reports, and
// decides every candidate.
PassOutcome run_pass(const Generation& generation, const LevelParameters& parameters,
                     const PassShape& shape, SharePool& pool, std::vector<Worker>& workers,
                     PatternTrie& trie, WordStates& states, PendingPatterns& pending,
                     const Reporter& reporter) {
  // The patterns the words have not met yet, in a trie of their own.
  PatternTrie added;
  start_trie(added, trie.codes - 1);
  for (const PendingEntry& entry : pending.entries) {
    std::uint32_t node = trie_insert(added, pending.codes.data() + entry.first, entry.length);
    add_entry(added, node, entry.value, entry.dot);
  }
  pending.codes.clear();
  pending.entries.clear();
  say(reporter, "processing dictionary with pat_len = " + std::to_string(shape.length) +
                    ", pat_dot = " + std::to_string(shape.dot));
  auto bits = static_cast<unsigned>(std::bit_width(generation.highest_code));
  PassWork work;
  work.added = &added;
  work.generation = &generation;
  work.shape = shape;
  work.bits = bits;
  work.workers = &workers;
  work.parts = count_parts(static_cast<unsigned>(workers.size()));
  work.states = &states;
  work.progress = reporter.progress != nullptr ? &reporter : nullptr;
  pool.run(run_share, &work);
  if (work.parts > 1)
    pool.run(merge_share, &work);
  // The sums do not depend on how the words were shared out.
  HyphenTotals totals;
  for (const Worker& worker : workers) {
    totals.good += worker.totals.good;
    totals.bad += worker.totals.bad;
    totals.missed += worker.totals.missed;
  }
  report_pass_totals(totals, reporter);

  PassOutcome outcome;
  std::uint32_t codes[kLongestPattern];
  if (shape.length == 1) {
    // Every code is decided, met or not.
    std::uint64_t key[1];
    for (std::uint32_t code = 1; code <= generation.highest_code; code++) {
      pack_codes(&code, 1, bits, key);
      std::size_t part = part_of(key, 1, work.parts);
      const CountTable& counts = workers[part].parts[part];
      std::size_t slot = 0;
      bool met = find_packed(counts, key, slot);
      decide(trie, parameters, shape, &code, met ? counts.good[slot] : 0,
             met ? counts.bad[slot] : 0, outcome, pending);
    }
  } else {
    for (std::size_t k = 0; k < work.parts; k++) {
      const CountTable& counts = workers[k].parts[k];
      for (std::size_t slot = 0; slot < counts.good.size(); slot++) {
        const std::uint64_t* key = counts.keys.data() + slot * counts.stride;
        if (key[0] == 0)
          continue;
        unpack_codes(key, shape.length, bits, codes);
        decide(trie, parameters, shape, codes, counts.good[slot], counts.bad[slot], outcome,
               pending);
      }
    }
  }
  std::string patterns_added = std::to_string(outcome.good_patterns) + " good and " +
                               std::to_string(outcome.bad_patterns) + " bad patterns added";
  say(reporter, patterns_added + (outcome.more_to_come ? " (more to come)" : " "));
  std::string finding = "finding " + std::to_string(outcome.good_found) + " good and " +
                        std::to_string(outcome.bad_found) + " bad hyphens";
  if (outcome.good_patterns > 0) {
    double per_good =
        static_cast<double>(parameters.threshold) / static_cast<double>(parameters.good_weight);
    double efficiency = static_cast<double>(outcome.good_found) /
                        (static_cast<double>(outcome.good_patterns) +
                         static_cast<double>(outcome.bad_found) / per_good);
    say(reporter, finding + ", efficiency = " + formatted("%.2f", efficiency));
  } else {
    say(reporter, finding + " ");
  }
  return outcome;
}

// Decides one candidate: hopeless, chosen, or left for longer patterns;
// true when chosen.
bool decide(PatternTrie& trie, const LevelParameters& parameters, const PassShape& shape,
            const std::uint32_t* codes, std::uint64_t good, std::uint64_t bad, PassOutcome& outcome,
            PendingPatterns& pending) {
  std::uint64_t merit = parameters.good_weight * good;
  auto dot = static_cast<std::uint8_t>(shape.dot);
  if (merit < parameters.threshold) {
    add_pending(pending, codes, shape.length, kHopeless, dot);
    outcome.bad_patterns++;
    return false;
  }
  if (merit >= parameters.threshold + parameters.bad_weight * bad) {
    std::uint32_t node = trie_insert(trie, codes, shape.length);
    auto value = static_cast<std::uint8_t>(shape.level);
    add_entry(trie, node, value, dot);
    add_pending(pending, codes, shape.length, value, dot);
    outcome.good_patterns++;
    outcome.good_found += good;
    outcome.bad_found += bad;
    return true;
  }
  outcome.more_to_come = true;
  return false;
}

// Empties table for candidates of length codes of bits bits each, with
// slots for twice the candidates of the pass before, rounded up to a power
// of two: the passes of a length find about as many, and a table at most
// half full is grown only for a pass that finds more.  More would cost
// every thread its share of memory for nothing.  Its memory stays: given
// back and taken again at every pass it would cost each thread page
// faults, and all of them the kernel's flushes of their address maps.
void start_counts(CountTable& table, unsigned bits, unsigned length) {
  table.bits = bits;
  table.length = length;
  table.stride = (bits * length + 63) / 64;
  std::size_t slots = std::bit_ceil(std::max(kFewestSlots, 2 * table.used));
  table.keys.assign(slots * table.stride, 0);
  table.good.assign(slots, 0);
  table.bad.assign(slots, 0);
  table.used = 0;
}

// Adds to the counts of the candidate codes, in the worker's part for them.
void count_candidate(Worker& worker, const std::uint32_t* codes, std::uint64_t good,
                     std::uint64_t bad) {
  std::uint64_t key[(kLongestPattern * 32 + 63) / 64];
  CountTable& first = worker.parts[0];
  pack_codes(codes, first.length, first.bits, key);
  std::size_t parts = worker.parts.size();
  CountTable& table = parts == 1 ? first : worker.parts[part_of(key, first.stride, parts)];
  count_packed(table, key, good, bad);
}

// The parts of each worker's counts for so many jobs: one a job, no more
// than the cores.
std::size_t count_parts(unsigned jobs) {
  return std::min(jobs, available_cores());
}

// The part of the counts that holds key: the high bits of its hash, as the
// slots take the low ones.
std::size_t part_of(const std::uint64_t* key, unsigned stride, std::size_t parts) {
  auto high = static_cast<std::uint64_t>(hash_key(key, stride)) >> 32;
  return static_cast<std::size_t>((high * parts) >> 32);
}

// Adds the part of the participant's candidates that every other worker
// counted to its own; a participant beyond the parts has none.
void merge_share(void* context, unsigned participant) {
  auto& work = *static_cast<PassWork*>(context);
  if (participant >= work.parts)
    return;
  std::vector<Worker>& workers = *work.workers;
  CountTable& counts = workers[participant].parts[participant];
  for (std::size_t k = 0; k < workers.size(); k++) {
    if (k == participant)
      continue;
    const CountTable& other = workers[k].parts[participant];
    for (std::size_t slot = 0; slot < other.good.size(); slot++) {
      const std::uint64_t* key = other.keys.data() + slot * other.stride;
      if (key[0] != 0)
        count_packed(counts, key, other.good[slot], other.bad[slot]);
    }
  }
}

// Adds to the counts of the packed candidate key.
void count_packed(CountTable& table, const std::uint64_t* key, std::uint64_t good,
                  std::uint64_t bad) {
  std::size_t slot = 0;
  if (!find_packed(table, key, slot)) {
    if (2 * (table.used + 1) > table.good.size()) {
      grow_counts(table);
      find_packed(table, key, slot);
    }
    std::memcpy(table.keys.data() + slot * table.stride, key, table.stride * sizeof key[0]);
    table.used++;
  }
  table.good[slot] += good;
  table.bad[slot] += bad;
}

// Finds the slot of key, or the empty slot where it would go; true when
// found.
bool find_packed(const CountTable& table, const std::uint64_t* key, std::size_t& slot) {
  std::size_t mask = table.good.size() - 1;
  unsigned stride = table.stride;
  slot = hash_key(key, stride) & mask;
  if (stride == 1) {
    // The keys of most passes fit one word: compared as one.
    const std::uint64_t* keys = table.keys.data();
    for (;; slot = (slot + 1) & mask) {
      if (keys[slot] == key[0])
        return true;
      if (keys[slot] == 0)
        return false;
    }
  }
  for (;; slot = (slot + 1) & mask) {
    const std::uint64_t* there = table.keys.data() + slot * stride;
    if (there[0] == 0)
      return false;
    if (std::memcmp(there, key, stride * sizeof key[0]) == 0)
      return true;
  }
}

// Doubles the slots of table.
void grow_counts(CountTable& table) {
  CountTable grown;
  grown.bits = table.bits;
  grown.length = table.length;
  grown.stride = table.stride;
  grown.keys.assign(table.keys.size() * 2, 0);
  grown.good.assign(table.good.size() * 2, 0);
  grown.bad.assign(table.bad.size() * 2, 0);
  for (std::size_t slot = 0; slot < table.good.size(); slot++) {
    const std::uint64_t* key = table.keys.data() + slot * table.stride;
    if (key[0] == 0)
      continue;
    std::size_t to = 0;
    find_packed(grown, key, to);
    std::memcpy(grown.keys.data() + to * grown.stride, key, grown.stride * sizeof key[0]);
    grown.good[to] = table.good[slot];
    grown.bad[to] = table.bad[slot];
  }
  grown.used = table.used;
  table = std::move(grown);
}

// Mixes the words of a key.
std::size_t hash_key(const std::uint64_t* key, unsigned stride) {
  std::uint64_t hash = 0;
  for (unsigned k = 0; k < stride; k++)
    hash = (hash ^ key[k]) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

// Packs codes, bits bits each from the lowest bit on; the first code is
// never 0, so a packed key never starts with a zero word.
void pack_codes(const std::uint32_t* codes, unsigned length, unsigned bits, std::uint64_t* key) {
  unsigned words = (bits * length + 63) / 64;
  std::fill(key, key + words, 0);
  for (unsigned k = 0; k < length; k++) {
    unsigned offset = k * bits;
    unsigned word = offset / 64;
    unsigned shift = offset % 64;
    key[word] |= static_cast<std::uint64_t>(codes[k]) << shift;
    if (shift + bits > 64)
      key[word + 1] |= static_cast<std::uint64_t>(codes[k]) >> (64 - shift);
  }
}

// Unpacks what pack_codes packed.
void unpack_codes(const std::uint64_t* key, unsigned length, unsigned bits, std::uint32_t* codes) {
  std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  for (unsigned k = 0; k < length; k++) {
    unsigned offset = k * bits;
    unsigned word = offset / 64;
    unsigned shift = offset % 64;
    std::uint64_t value = key[word] >> shift;
    if (shift + bits > 64)
      value |= key[word + 1] << (64 - shift);
    codes[k] = static_cast<std::uint32_t>(value & mask);
  }
}

// The dots of a length in the order patgen tries them: nearest the middle
// first, and of two as near, the smaller.
void dot_order(unsigned length, std::vector<unsigned>& dots) {
  dots.clear();
  for (unsigned dot = 0; dot <= length; dot++)
    dots.push_back(dot);
  auto distance = [length](unsigned dot) {
    return 2 * dot > length ? 2 * dot - length : length - 2 * dot;
  };
  std::stable_sort(dots.begin(), dots.end(),
                   [&](unsigned a, unsigned b) { return distance(a) < distance(b); });
}

// Writes good, bad and missed, and their shares when there are hyphens.
void report_pass_totals(const HyphenTotals& totals, const Reporter& reporter) {
  say(reporter, totals_line(totals));
  std::string shares = shares_line(totals);
  if (!shares.empty())
    say(reporter, shares);
}

// A real number as C's printf writes it.
std::string formatted(const char* format, double value) {
  char text[64];
  int length = std::snprintf(text, sizeof text, format, value);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// Hands one report line to the reporter.
void say(const Reporter& reporter, const std::string& line) {
  if (reporter.line != nullptr)
    reporter.line(reporter.context, line);
}

}  // namespace

}  // namespace generation
