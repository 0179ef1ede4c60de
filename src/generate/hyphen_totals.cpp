/*
 * Turns one set of hyphen totals into the two texts of a report: the three counts, and their
 * percentages of the list's own hyphens.
 */
#include "generate/hyphen_totals.h"

#include <cstdio>

std::string totals_line(const HyphenTotals& totals) {
  return std::to_string(totals.good) + " good, " + std::to_string(totals.bad) + " bad, " +
         std::to_string(totals.missed) + " missed";
}

std::string shares_line(const HyphenTotals& totals) {
  // Bad hyphens stay out of the base, so their share can pass 100: 8 good, 15 bad, 2 missed give
  // 80.00, 150.00, 20.00.
  unsigned long long listed = totals.good + totals.missed;
  if (listed == 0)
    return {};
  // Divided first, then multiplied, in double, as patgen does.
  auto share = [listed](unsigned long long count) {
    char text[64];
    int length = std::snprintf(text, sizeof text, "%.2f",
                               100.0 * (static_cast<double>(count) / static_cast<double>(listed)));
    return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
  };
  return share(totals.good) + " %, " + share(totals.bad) + " %, " + share(totals.missed) + " %";
}
