// Fuzzes TeX's rules: pattern and exception strings of any bytes (UTF-8
// reader, letters, errors), then words of any bytes.  The hyphens must lie
// inside the word, in rising order, be the same by the complete automaton
// and by the walk down the trie, and be what the trace shows.
//
// The input: lines of patterns ("=" in front for an exception), an empty
// line, then one word a line; the first byte sets the minimums.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "tex_rules/tex_hyphenate.h"

namespace {

bool same_hyphens(const TexHyphens& a, const TexHyphens& b) {
  if (a.status != b.status || a.count != b.count)
    return false;
  for (int i = 0; i < a.count; i++) {
    if (a.offsets[i] != b.offsets[i])
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  TexMinimums minimums = tex_minimums(data[0] % 8 - 1, data[0] / 8 % 8);
  std::size_t split = input.find("\n\n");
  std::string_view sources = input.substr(0, split);
  std::string_view words = split == std::string_view::npos ? "" : input.substr(split + 2);

  TexPatternSet by_automaton;
  TexPatternSet by_walk;
  by_walk.automaton_budget = 0;
  std::uint32_t line = 1;
  for (std::size_t at = 0; at <= sources.size(); line++) {
    std::size_t end = std::min(sources.find('\n', at), sources.size());
    std::string_view item = sources.substr(at, end - at);
    at = end + 1;
    for (TexPatternSet* set : {&by_automaton, &by_walk}) {
      if (!item.empty() && item[0] == '=') {
        tex_add_exception(*set, item.substr(1), line);
      } else {
        tex_add_pattern(*set, item, line);
      }
    }
  }
  tex_finish_patterns(by_automaton);
  tex_finish_patterns(by_walk);
  for (const TexProblem& problem : by_automaton.problems)
    fuzz_check(problem.line >= 1 && problem.line < line, "a problem's line is a line");

  static TexTrace trace;
  static char out[(1 << 16) + kTexHyphenRoom];
  for (std::size_t at = 0; at < words.size();) {
    std::size_t end = std::min(words.find('\n', at), words.size());
    std::string_view word = words.substr(at, std::min<std::size_t>(end - at, 1 << 16));
    at = end + 1;
    TexHyphens hyphens;
    TexHyphens walked;
    tex_hyphenate(by_automaton, word, minimums, hyphens);
    tex_hyphenate(by_walk, word, minimums, walked);
    fuzz_check(same_hyphens(hyphens, walked), "the automaton gives what the walk gives");
    tex_trace(by_automaton, word, minimums, trace);
    fuzz_check(same_hyphens(hyphens, trace.hyphens), "the trace gives the same hyphens");
    fuzz_check(trace.occurrence_count <= kTexOccurrenceRoom, "occurrences fit");
    int kept = 0;
    for (int j = 0; j <= trace.letters; j++)
      kept += trace.gaps[j] == TexGap::hyphen ? 1 : 0;
    fuzz_check(kept == hyphens.count, "the trace's hyphens are the result's");
    fuzz_check(hyphens.count >= 0 && hyphens.count < kTexWordLetters, "count in range");
    for (int i = 0; i < hyphens.count; i++) {
      fuzz_check(hyphens.offsets[i] > 0 && hyphens.offsets[i] < word.size(), "inside the word");
      fuzz_check(i == 0 || hyphens.offsets[i] > hyphens.offsets[i - 1], "in rising order");
    }
    std::size_t written = tex_write_hyphenated(word, hyphens, out);
    fuzz_check(written == word.size() + static_cast<std::size_t>(hyphens.count), "length");
  }
  return 0;
}
