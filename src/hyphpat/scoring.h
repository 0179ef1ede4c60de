// score's counting, for the commands that score patterns as score does.
#pragma once

#include <string_view>

#include "generate/hyphen_totals.h"
#include "hyphpat/word_rules.h"

// Adds to totals what the rules give the lines of text, each counted as
// score counts a line of its list; false when a line was too long to be
// scored (said on standard error, the text shown as shown).  Nothing else
// is said about the lines.  Uses score's own storage: one call at a time.
bool score_text(const WordRules& rules, std::string_view text, const char* shown,
                HyphenTotals& totals);
