// One generation from the bytes of a word list, as generate makes it: the
// letters and starting patterns read once, then any list generated with
// them, each with its own copy of the letters.  Cross-validation makes a
// generation for each fold of a list this way, side by side.
#pragma once

#include <string_view>
#include <vector>

#include "generate/alphabet.h"
#include "generate/engine.h"
#include "generate/readers.h"

namespace generation {

// What every generation of a run starts from: the letters (a translate
// file's, or the UTF-8 letters met so far), the starting patterns read
// with them, and the levels and minimums in force.
struct GenerationStart {
  Alphabet alphabet;
  StartingPatterns patterns;
  unsigned first_level = 1;
  std::vector<LevelParameters> levels;
  unsigned left = 2;
  unsigned right = 3;
};

// What one generation made: its letters, the list as read, and the patterns.
struct ListGeneration {
  Alphabet alphabet;
  Dictionary dictionary;
  PatternTrie trie;
};

// Reads list (named name in faults) with a copy of start's letters, says
// the minimums and the patterns read in as patgen does, and runs start's
// levels over it on jobs threads.  False, with the fault, at a bad line.
bool generate_from_list(const GenerationStart& start, std::string_view list, std::string_view name,
                        unsigned jobs, const Reporter& reporter, ListGeneration& made,
                        InputFault& fault);

// The two steps of generate_from_list.  Reads list as it does into made,
// whose trie then holds start's starting patterns, and gives their highest
// value.
bool read_list(const GenerationStart& start, std::string_view list, std::string_view name,
               const Reporter& reporter, ListGeneration& made, unsigned& highest_starting_value,
               InputFault& fault);

// Runs levels, the first of them numbered first_level, over made's list
// with start's minimums, adding to made's trie.  Levels run in one call or
// in several, one after another, make the same patterns: a level starts
// from the patterns alone.
void run_levels(const GenerationStart& start, unsigned first_level,
                const std::vector<LevelParameters>& levels, unsigned highest_starting_value,
                unsigned jobs, const Reporter& reporter, ListGeneration& made);

}  // namespace generation
