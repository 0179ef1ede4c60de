// Fuzzes TeX's rules: pattern and exception strings of any bytes (UTF-8
// reader, letters, errors), then words of any bytes.  The hyphens must lie
// inside the word, in rising order, be the same by the complete automaton
// and by the walk down the trie, and be what the trace shows; the word must
// be the first run of letters, at most 63, where a letter is what Unicode
// calls a letter or a mark or a character of the patterns and exceptions
// (or its upper case), as worked out here on its own.  The same input read
// whole as a list of patterns must give what its items give, added one by
// one as the source reader cuts them.
//
// The input: lines of patterns ("=" in front for an exception), an empty
// line, then one word a line; the first byte sets the minimums.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "fuzz_checks.h"
#include "sources/pattern_source.h"
#include "tex_rules/tex_hyphenate.h"
#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace sources;
using namespace tex_rules;
using namespace utf8;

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

// Adds to letters the lower case of each character that an item gives a
// letter code, read as the engine reads it up to its first fault: the
// characters of patterns but digits and ".", of exceptions but "-".
void add_item_letters(std::string_view item, bool exception, std::set<std::uint32_t>& letters) {
  bool digit_before = false;
  for (std::size_t at = 0; at < item.size();) {
    std::uint32_t c = 0;
    int length = decode_utf8(item, at, c);
    if (length == 0)
      return;
    at += static_cast<std::size_t>(length);
    bool digit = !exception && c >= '0' && c <= '9';
    if (digit && digit_before)
      return;
    digit_before = digit;
    if (digit || (!exception && c == '.') || (exception && c == '-'))
      continue;
    if (!unicode_may_be_letter(c))
      return;
    letters.insert(unicode_lowercase(c));
  }
}

// Whether the character at word[at] is a letter of the set by the rule.
bool is_letter_at(std::string_view word, std::size_t at, const std::set<std::uint32_t>& letters) {
  std::uint32_t c = 0;
  if (decode_utf8(word, at, c) == 0)
    return false;
  return unicode_is_letter_or_mark(c) || letters.count(c) != 0 ||
         letters.count(unicode_lowercase(c)) != 0;
}

// The length of the UTF-8 character at word[at], 1 for a byte that starts none.
std::size_t length_at(std::string_view word, std::size_t at) {
  std::uint32_t c = 0;
  int length = decode_utf8(word, at, c);
  return length == 0 ? 1 : static_cast<std::size_t>(length);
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
  tex_limit_automaton(by_walk, 0);
  std::set<std::uint32_t> letters;
  std::uint32_t line = 1;
  for (std::size_t at = 0; at <= sources.size(); line++) {
    std::size_t end = std::min(sources.find('\n', at), sources.size());
    std::string_view item = sources.substr(at, end - at);
    at = end + 1;
    bool exception = !item.empty() && item[0] == '=';
    add_item_letters(exception ? item.substr(1) : item, exception, letters);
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

  PatternSource source;
  read_pattern_source(sources, source);
  const bool as_list = source.layout == SourceLayout::list;
  TexPatternSet by_list;
  TexPatternSet by_items;
  if (as_list) {
    bool items_fine = true;
    for (const SourceItem& item : source.patterns)
      items_fine &= tex_add_pattern(by_items, item.text, item.line);
    fuzz_check(tex_add_pattern_list(by_list, sources) == items_fine, "the list fine as its items");
    tex_finish_patterns(by_list);
    tex_finish_patterns(by_items);
    fuzz_check(tex_problems(by_list).size() == tex_problems(by_items).size(),
               "the items' problems");
    for (std::size_t i = 0; i < tex_problems(by_list).size(); i++) {
      fuzz_check(tex_problems(by_list)[i].line == tex_problems(by_items)[i].line &&
                     tex_problems(by_list)[i].message == tex_problems(by_items)[i].message,
                 "each problem at its line");
    }
  }
  for (const TexProblem& problem : tex_problems(by_automaton))
    fuzz_check(problem.line >= 1 && problem.line < line, "a problem's line is a line");

  static TexTrace trace;
  // Room for a word and a mark of three bytes at each hyphen, and a NUL.
  static char out[(1 << 16) + 3 * kTexHyphenRoom + 1];
  static char answered[sizeof out];
  for (std::size_t at = 0; at < words.size();) {
    std::size_t end = std::min(words.find('\n', at), words.size());
    std::string_view word = words.substr(at, std::min<std::size_t>(end - at, 1 << 16));
    at = end + 1;
    TexHyphens hyphens;
    TexHyphens walked;
    tex_hyphenate(by_automaton, word, minimums, hyphens);
    tex_hyphenate(by_walk, word, minimums, walked);
    fuzz_check(same_hyphens(hyphens, walked), "the automaton gives what the walk gives");
    if (as_list) {
      TexHyphens listed;
      TexHyphens itemised;
      tex_hyphenate(by_list, word, minimums, listed);
      tex_hyphenate(by_items, word, minimums, itemised);
      fuzz_check(same_hyphens(listed, itemised), "the list hyphenates as its items");
    }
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
    written = tex_write_marked(word, hyphens, "<=>", out);
    fuzz_check(written == word.size() + 3 * static_cast<std::size_t>(hyphens.count),
               "length with a mark of three bytes");
    std::ptrdiff_t answer =
        tex_hyphenate_into(by_automaton, word.data(), word.size(), minimums.left, minimums.right,
                           "<=>", answered, sizeof answered);
    fuzz_check(answer == (hyphens.status == TexWordStatus::invalid_utf8
                              ? kTexInvalidUtf8
                              : static_cast<std::ptrdiff_t>(written)),
               "hyphenating into a room gives the size written");
    fuzz_check(std::string_view(answered, written) == std::string_view(out, written) &&
                   answered[written] == 0,
               "hyphenating into a room writes what the writer does, and a NUL");

    // The runs of letters one after another, as --all-words takes them:
    // no letter between two, each a run of letters up to one that is none,
    // and the word found from the end of the run before is the run.
    for (std::size_t from = 0; tex_is_finished(by_automaton) && from < word.size();) {
      TexLetterRun run = tex_next_letter_run(by_automaton, word, from);
      fuzz_check(run.begin >= from && run.begin <= run.end && run.end <= word.size(), "a run");
      for (std::size_t c = from; c < run.begin; c += length_at(word, c))
        fuzz_check(!is_letter_at(word, c, letters), "no letter in front of a run");
      if (run.begin == word.size())
        break;
      fuzz_check(run.end > run.begin, "a run holds a letter");
      for (std::size_t c = run.begin; c < run.end; c += length_at(word, c))
        fuzz_check(is_letter_at(word, c, letters), "every character of a run a letter");
      fuzz_check(run.end == word.size() || !is_letter_at(word, run.end, letters),
                 "a run ends at a character that is no letter");
      if (trace.status != TexWordStatus::invalid_utf8) {
        static TexTrace run_trace;
        tex_trace(by_automaton, word.substr(from, run.end - from), minimums, run_trace);
        fuzz_check(run_trace.status == TexWordStatus::hyphenated &&
                       from + run_trace.letter_offsets[0] == run.begin,
                   "the word found in front of a run's end is the run");
      }
      from = run.end;
    }

    // The word is the first run of letters, at most 63 of them.
    if (trace.status == TexWordStatus::invalid_utf8)
      continue;
    std::size_t first =
        trace.status == TexWordStatus::hyphenated ? trace.letter_offsets[0] : word.size();
    std::uint32_t passed = 0;
    for (std::size_t c = 0; c < first; c += length_at(word, c), passed++)
      fuzz_check(!is_letter_at(word, c, letters), "no letter in front of the word");
    if (trace.status != TexWordStatus::hyphenated)
      continue;
    fuzz_check(passed == trace.prefix_characters, "the characters in front counted");
    for (int j = 0; j < trace.letters; j++) {
      std::size_t offset = trace.letter_offsets[j];
      fuzz_check(is_letter_at(word, offset, letters), "every letter of the word a letter");
      fuzz_check(trace.letter_offsets[j + 1] == offset + length_at(word, offset),
                 "the letters one after another");
    }
    std::size_t behind = trace.letter_offsets[trace.letters];
    fuzz_check(trace.letters == kTexWordLetters || behind == word.size() ||
                   !is_letter_at(word, behind, letters),
               "the word ends at a character that is no letter, or at 63 letters");
  }
  return 0;
}
