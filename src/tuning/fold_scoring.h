// How the patterns of a fold are scored: the caller's scoring, kept apart
// from the engine so that a scorer needs none of it.
#pragma once

#include <string_view>

#include "generate/hyphen_totals.h"

namespace tuning {

// The caller's scoring, called on the thread that measures, one call at a
// time.
struct FoldScorer {
  void* context = nullptr;
  // Adds what patterns, the text write_patterns wrote, give the lines of
  // text to counts; false when they cannot be scored (said by the scorer).
  bool (*score)(void* context, std::string_view patterns, std::string_view text,
                HyphenTotals& counts) = nullptr;
};

}  // namespace tuning
