// Liang's method as patgen runs it: level by level, pattern length by
// length, dot by dot, each pass hyphenating the whole list with the
// patterns so far, counting the good and bad places of every candidate and
// keeping those that pass the level's weights and threshold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generate/alphabet.h"
#include "generate/hyphen_totals.h"
#include "generate/readers.h"

namespace generation {

// Whether the C++ library has threads: MinGW's of the win32 model has none,
// and there the shares of a pass run one after another.
#if !defined(__GLIBCXX__) || defined(_GLIBCXX_HAS_GTHREADS)
#define GENERATE_HAS_THREADS 1
#else
#define GENERATE_HAS_THREADS 0
#endif

// The cores there are to share a pass between, at least 1.
unsigned available_cores();

// The value of an entry that marks a hopeless candidate for the rest of
// its level.
constexpr std::uint8_t kHopeless = 10;

// One value at one gap of a pattern, in a chain of its node's entries.
struct PatternEntry {
  std::uint8_t value;
  std::uint8_t dot;
  std::uint32_t next;  // kNoEntry at the end of the chain
};

constexpr std::uint32_t kNoEntry = 0xFFFFFFFFU;

// The patterns so far, as a trie over codes.  Node 0 is the root.  For a
// small alphabet each node has a table of its children by code; else the
// root's children sit in a table by code, the others in one hash table
// keyed by node and code.
struct PatternTrie {
  std::uint32_t codes = 0;  // the highest code + 1
  bool dense = false;
  std::vector<std::uint32_t> children;  // dense: codes entries a node; 0: none
  std::vector<std::uint32_t> parent;
  std::vector<std::uint32_t> code;
  std::vector<std::uint32_t> first_entry;
  std::vector<PatternEntry> entries;
  std::vector<std::uint32_t> root_children;  // 0: none
  std::vector<std::uint64_t> slot_key;       // node << 32 | code; 0: empty
  std::vector<std::uint32_t> slot_child;
  std::size_t slots_used = 0;
};

// Where the report lines and the progress go.
struct Reporter {
  void* context = nullptr;
  void (*line)(void* context, std::string_view line) = nullptr;
  // Called now and then from one thread during a pass; may be null.
  void (*progress)(void* context, unsigned level, unsigned length, unsigned dot, std::size_t done,
                   std::size_t total) = nullptr;
};

// What a generation works on.
struct Generation {
  const Dictionary* dictionary = nullptr;
  unsigned highest_code = 0;
  unsigned left = 2;
  unsigned right = 3;
  unsigned first_level = 1;
  std::vector<LevelParameters> levels;
  unsigned highest_starting_value = 0;
  unsigned jobs = 1;
};

// Empties trie for codes up to highest_code.
void start_trie(PatternTrie& trie, std::uint32_t highest_code);

// Adds the starting patterns to trie, an entry for each nonzero value.
void add_starting_patterns(PatternTrie& trie, const StartingPatterns& patterns);

// Runs every level of generation over its dictionary, adding to trie, and
// writes patgen's report of each pass through reporter.
void generate_patterns(const Generation& generation, PatternTrie& trie, const Reporter& reporter);

// Hyphenates every word with the patterns of trie and gives the totals;
// when list is not null, writes there each word marked as patgen's
// pattmp file marks it.  jobs threads share the words; what is written
// does not depend on how many.
HyphenTotals hyphenate_list(const PatternTrie& trie, const Dictionary& dictionary,
                            const Alphabet& alphabet, unsigned left, unsigned right,
                            std::string* list, unsigned jobs = 1);

// Writes the patterns of trie in patgen's order and layout.
void write_patterns(const PatternTrie& trie, const Alphabet& alphabet, std::string& out);

// Writes the totals as patgen does, and their shares, through reporter.
void report_totals(const HyphenTotals& totals, const Reporter& reporter);

}  // namespace generation
