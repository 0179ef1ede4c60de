// score's counting, for the commands that score patterns as score does.
#pragma once

#include <string_view>

#include "hyphpat/word_rules.h"

// Good, bad and missed hyphens over a list.
struct ScoreTotals {
  unsigned long long good;
  unsigned long long bad;
  unsigned long long missed;
};

// Adds to totals what the rules give the lines of text, each counted as
// score counts a line of its list; false when a line was too long to be
// scored (said on standard error, the text shown as shown).  Uses score's
// own storage: one call at a time.
bool score_text(const WordRules& rules, std::string_view text, const char* shown,
                ScoreTotals& totals);
