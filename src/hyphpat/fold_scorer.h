// The scoring of folds by score's own counting, as score --tex counts.
#pragma once

#include "hyphpat/subcommands.h"
#include "tuning/fold_scoring.h"

// A scorer of folds as score --tex with the minimums left and right; it
// says why on standard error when patterns cannot be loaded.
tuning::FoldScorer tex_fold_scorer(const Subcommand& self, unsigned left, unsigned right);
