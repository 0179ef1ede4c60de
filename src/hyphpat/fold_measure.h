// What evaluate and tune share: the options of the folds, the list read and
// split into them, and the scoring of each fold by score's own counting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generate/list_generation.h"
#include "hyphpat/subcommands.h"
#include "tuning/folds.h"

// Reads the list at path into bytes and its lines into list, checks each
// line as generate reads it with start's letters, and splits the lines
// into folds parts as seed says.  Returns an exit status when it cannot (said):
// 1 for a bad line, 2 for a list that cannot be read or fewer lines than
// folds.
std::optional<int> read_folded_list(const Subcommand& self, const char* path,
                                    const generation::GenerationStart& start, unsigned folds,
                                    std::uint64_t seed, std::vector<unsigned char>& bytes,
                                    tuning::FoldedList& list);

// Writes count as a percentage of whole with two decimals, "-" when whole
// is 0.
std::string percentage(unsigned long long count, unsigned long long whole);
