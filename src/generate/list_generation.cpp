// A generation from the bytes of a list, over the engine.
#include "generate/list_generation.h"

#include <cstdint>
#include <string>

namespace generation {

bool generate_from_list(const GenerationStart& start, std::string_view list, std::string_view name,
                        unsigned jobs, const Reporter& reporter, ListGeneration& made,
                        InputFault& fault) {
  unsigned highest_starting_value = 0;
  // When this fails the trie has not been started yet, so made then holds no patterns to go on
  // with.
  if (!read_list(start, list, name, reporter, made, highest_starting_value, fault))
    return false;
  run_levels(start, start.first_level, start.levels, highest_starting_value, jobs, reporter, made);
  return true;
}

bool read_list(const GenerationStart& start, std::string_view list, std::string_view name,
               const Reporter& reporter, ListGeneration& made, unsigned& highest_starting_value,
               InputFault& fault) {
  // Letters and patterns are copied because start is const and can serve several generations,
  // while reading and renumbering change both.
  made.alphabet = start.alphabet;
  StartingPatterns patterns = start.patterns;
  if (!read_dictionary(list, name, made.alphabet, made.dictionary, fault))
    return false;
  // Ordering the letters gives them new codes, so the words and the starting patterns must go
  // through the same remap, and before the trie is built from them; otherwise a code would mean
  // one letter in the list and another in the trie. A translate file's codes stay as they are.
  if (!made.alphabet.from_translate) {
    std::vector<std::uint32_t> remap;
    order_utf8_letters(made.alphabet, remap);
    renumber_codes(remap, made.dictionary, patterns);
  }
  if (reporter.line != nullptr) {
    reporter.line(reporter.context, "left_hyphen_min = " + std::to_string(start.left) +
                                        ", right_hyphen_min = " + std::to_string(start.right) +
                                        ", " + std::to_string(highest_code(made.alphabet) - 1) +
                                        " letters");
    reporter.line(reporter.context, std::to_string(patterns.lines) + " patterns read in");
  }
  // The trie is sized by the highest code, which is known only once the whole list is read; it is
  // emptied here, so the starting patterns go in afterwards.
  start_trie(made.trie, highest_code(made.alphabet));
  add_starting_patterns(made.trie, patterns);
  highest_starting_value = patterns.highest_value;
  return true;
}

void run_levels(const GenerationStart& start, unsigned first_level,
                const std::vector<LevelParameters>& levels, unsigned highest_starting_value,
                unsigned jobs, const Reporter& reporter, ListGeneration& made) {
  Generation generation;
  // The generation points into made, whose dictionary must stay in place until generate_patterns
  // returns.
  generation.dictionary = &made.dictionary;
  generation.highest_code = highest_code(made.alphabet);
  generation.left = start.left;
  generation.right = start.right;
  generation.first_level = first_level;
  generation.levels = levels;
  generation.highest_starting_value = highest_starting_value;
  generation.jobs = jobs;
  generate_patterns(generation, made.trie, reporter);
}

}  // namespace generation
