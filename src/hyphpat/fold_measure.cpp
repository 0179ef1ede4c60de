// The folds' options, list and scoring.
#include "hyphpat/fold_measure.h"

#include <cstdio>

#include "hyphpat/options.h"
#include "hyphpat/streams.h"

std::string take_fold_option(FoldOptions& options, std::string_view name, const char* value,
                             bool& known) {
  known = true;
  if (name == "tsv") {
    options.tsv = true;
    return "";
  }
  unsigned long long number = 0;
  bool digits = value != nullptr && value[0] != 0;
  for (const char* c = value; digits && *c != 0; c++) {
    if (*c < '0' || *c > '9' || number > (~0ULL - 9) / 10) {
      digits = false;
      break;
    }
    number = number * 10 + static_cast<unsigned>(*c - '0');
  }
  if (name == "folds") {
    if (!digits || number < 2 || number > 0xFFFFFFFFULL)
      return "takes a number of folds of 2 or more, not '" + std::string(value) + "'";
    options.folds = static_cast<unsigned>(number);
    return "";
  }
  if (name == "seed") {
    if (!digits)
      return "takes a number, not '" + std::string(value) + "'";
    options.seed = number;
    return "";
  }
  known = false;
  return "";
}

std::optional<int> read_folded_list(const Subcommand& self, const char* path,
                                    const GenerationStart& start, const FoldOptions& options,
                                    std::vector<unsigned char>& bytes, FoldedList& list) {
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
  if (options.folds > list.lines.size()) {
    return usage_error(self, std::to_string(options.folds) + " folds of a list of " +
                                 std::to_string(list.lines.size()) +
                                 " lines: give at most one a line");
  }
  split_into_folds(options.folds, options.seed, list);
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
