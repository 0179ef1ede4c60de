// What evaluate and tune share: the options of the folds, the list read and
// split into them, and the scoring of each fold by score's own counting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hyphpat/generate_options.h"
#include "hyphpat/subcommands.h"
#include "tuning/folds.h"

// The options of the folds.
struct FoldOptions {
  unsigned folds = 0;  // 0: not given
  std::uint64_t seed = 1;
  bool tsv = false;
};

// Takes --folds, --seed or --tsv into options; returns what is wrong with
// the value, or nothing.  Any other name is not taken: known is false.
std::string take_fold_option(FoldOptions& options, std::string_view name, const char* value,
                             bool& known);

// Reads the list at path into bytes and its lines into list, checks each
// line as generate reads it with start's letters, and splits the lines
// into the folds of options.  Returns an exit status when it cannot (said):
// 1 for a bad line, 2 for a list that cannot be read or fewer lines than
// folds.
std::optional<int> read_folded_list(const Subcommand& self, const char* path,
                                    const GenerationStart& start, const FoldOptions& options,
                                    std::vector<unsigned char>& bytes, FoldedList& list);

// Writes count as a percentage of whole with two decimals, "-" when whole
// is 0.
std::string percentage(unsigned long long count, unsigned long long whole);
