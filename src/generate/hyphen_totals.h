// The totals of a list hyphenated with patterns, as patgen counts and
// writes them; generate's passes and score share them.
#pragma once

#include <string>

// Good, bad and missed hyphens (weighted where the list has weights).
struct HyphenTotals {
  unsigned long long good = 0;
  unsigned long long bad = 0;
  unsigned long long missed = 0;
  // The list's hyphens that the minimums leave no pattern to find, outside
  // the three above; only score counts them.
  unsigned long long beyond_minimums = 0;
};

// "G good, B bad, M missed".
std::string totals_line(const HyphenTotals& totals);

// "x.xx %, y.yy %, z.zz %": good, bad and missed as shares of good plus
// missed, as patgen computes them; empty when there is no such hyphen.
std::string shares_line(const HyphenTotals& totals);
