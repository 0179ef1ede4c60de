// The folds' options, list and scoring.
#include "hyphpat/fold_measure.h"

#include <cstdio>

#include "hyphpat/generation_inputs.h"
#include "hyphpat/options.h"
#include "hyphpat/streams.h"

using namespace generation;
using namespace tuning;

std::optional<int> read_folded_list(const Subcommand& self, const char* path,
                                    const GenerationStart& start, unsigned folds,
                                    std::uint64_t seed, std::vector<unsigned char>& bytes,
                                    FoldedList& list) {
  if (!read_whole_file(path, bytes))
    return kExitTrouble;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Every line is read as generate reads it, so that a bad one is said at
  // its line of the list, not of a fold.
  Alphabet letters = start.alphabet;
  Dictionary whole;
  InputFault fault;
  if (!read_dictionary(text, path, letters, whole, fault))
    return report_input_fault(self, fault, kExitFindings);
  list.lines = list_lines(text);
  if (folds > list.lines.size()) {
    return usage_error(self, std::to_string(folds) + " folds of a list of " +
                                 std::to_string(list.lines.size()) +
                                 " lines: give at most one a line");
  }
  split_into_folds(folds, seed, list);
  return std::nullopt;
}

std::string percentage(unsigned long long count, unsigned long long whole) {
  if (whole == 0)
    return "-";
  char text[32];
  (void)std::snprintf(text, sizeof text, "%.2f%%",
                      100.0 * static_cast<double>(count) / static_cast<double>(whole));
  return text;
}
