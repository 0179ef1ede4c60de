// Fuzzes the writers for other programs on patterns and exceptions of any
// bytes.  Whatever TeX's rules load: the TeX source written, loaded again,
// must hyphenate every word as the original does; and the libhyphen
// dictionary, matched as libhyphen matches (at each character the digits
// of the one line that is the longest end of the dotted word read so far
// among the beginnings of lines), must give TeX's hyphens to every word
// of the dictionary's letters, in lower case, as long as the minimums.
//
// The input is the tex_rules fuzzer's: lines of patterns ("=" in front for
// an exception), an empty line, then one word a line; the first byte sets
// the minimums.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "export/engine_table.h"
#include "export/libhyphen_dic.h"
#include "export/tex_layouts.h"
#include "fuzz_checks.h"
#include "sources/pattern_source.h"
#include "tex_rules/tex_hyphenate.h"
#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace engine_export;
using namespace sources;
using namespace tex_rules;
using namespace utf8;

namespace {

// A libhyphen dictionary as libhyphen reads it: each line's characters and
// values, and every beginning of a line.
struct DictionaryModel {
  std::map<std::string, std::vector<std::uint8_t>> lines;
  std::map<std::string, bool> beginnings;
};

// Reads the lines behind the three header lines.
void read_dictionary(std::string_view text, DictionaryModel& model) {
  int line = 0;
  for (std::size_t at = 0; at < text.size(); line++) {
    std::size_t end = text.find('\n', at);
    fuzz_check(end != std::string_view::npos, "every line ends");
    std::string_view item = text.substr(at, end - at);
    at = end + 1;
    if (line < 3)
      continue;
    std::string letters;
    std::vector<std::uint8_t> values{0};
    for (std::size_t i = 0; i < item.size(); i++) {
      auto byte = static_cast<std::uint8_t>(item[i]);
      if (byte >= '0' && byte <= '9') {
        values.back() = static_cast<std::uint8_t>(byte - '0');
        continue;
      }
      letters += item[i];
      if (i + 1 == item.size() || (static_cast<std::uint8_t>(item[i + 1]) & 0xC0) != 0x80)
        values.push_back(0);
    }
    fuzz_check(model.lines.count(letters) == 0, "a line's letters stand once");
    model.lines[letters] = values;
    for (std::size_t length = 1; length <= letters.size(); length++)
      model.beginnings[letters.substr(0, length)] = true;
  }
}

// Whether word is only letters of set, in lower case, at most 63 of them.
bool lower_case_word(const TexPatternSet& set, std::string_view word, TexTrace& trace) {
  tex_trace(set, word, {1, 1}, trace);
  if (trace.status != TexWordStatus::hyphenated || trace.prefix_characters != 0 ||
      trace.letter_offsets[trace.letters] != word.size())
    return false;
  for (std::size_t at = 0; at < word.size();) {
    std::uint32_t code_point = 0;
    int length = decode_utf8(word, at, code_point);
    if (length == 0 || unicode_lowercase(code_point) != code_point)
      return false;
    at += static_cast<std::size_t>(length);
  }
  return true;
}

// The gaps (after letter j) that libhyphen's matching hyphenates in word.
std::vector<int> model_hyphens(const DictionaryModel& model, std::string_view word, int letters,
                               TexMinimums minimums) {
  std::string dotted = "." + std::string(word) + ".";
  std::vector<std::uint8_t> values(static_cast<std::size_t>(letters) + 3, 0);
  int characters = 0;
  for (std::size_t end = 1; end <= dotted.size(); end++) {
    if (end < dotted.size() && (static_cast<std::uint8_t>(dotted[end]) & 0xC0) == 0x80)
      continue;
    characters++;
    // The state: the longest end of the text read that begins a line.
    for (std::size_t start = 0; start < end; start++) {
      std::string state = dotted.substr(start, end - start);
      if (model.beginnings.count(state) == 0)
        continue;
      auto line = model.lines.find(state);
      if (line != model.lines.end()) {
        int first = characters - static_cast<int>(line->second.size()) + 1;
        for (std::size_t k = 0; k < line->second.size(); k++) {
          std::uint8_t& value = values[static_cast<std::size_t>(first) + k];
          value = std::max(value, line->second[k]);
        }
      }
      break;
    }
  }
  std::vector<int> gaps;
  for (int j = minimums.left; j <= letters - minimums.right; j++) {
    if (values[static_cast<std::size_t>(j) + 1] % 2 == 1)
      gaps.push_back(j);
  }
  return gaps;
}

// The gaps of TeX's hyphens, as letter counts.
std::vector<int> tex_gaps(const TexTrace& letters, const TexHyphens& hyphens) {
  std::vector<int> gaps;
  for (int h = 0; h < hyphens.count; h++) {
    int j = 0;
    while (letters.letter_offsets[j] != hyphens.offsets[h])
      j++;
    gaps.push_back(j);
  }
  return gaps;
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

  TexPatternSet set;
  std::uint32_t line = 1;
  for (std::size_t at = 0; at <= sources.size(); line++) {
    std::size_t end = std::min(sources.find('\n', at), sources.size());
    std::string_view item = sources.substr(at, end - at);
    at = end + 1;
    if (!item.empty() && item[0] == '=') {
      tex_add_exception(set, item.substr(1), line);
    } else {
      tex_add_pattern(set, item, line);
    }
  }
  if (!tex_finish_patterns(set))
    return 0;
  EngineTable table;
  engine_table_from_set(set, tex_exception_count(set), table);

  // The TeX source, read as hyphpat reads one, loads again.
  std::string source_text;
  write_tex_source(table, source_text);
  PatternSource source;
  read_pattern_source(source_text, source);
  TexPatternSet again;
  for (const SourceItem& item : source.patterns)
    tex_add_pattern(again, item.text, item.line);
  for (const SourceItem& item : source.exceptions)
    tex_add_exception(again, item.text, item.line);
  fuzz_check(tex_finish_patterns(again), "the TeX source written loads");

  std::string dictionary;
  std::vector<EngineProblem> problems;
  bool made = make_libhyphen_dic(table, minimums, dictionary, problems);
  fuzz_check(made == problems.empty(), "a dictionary unless problems");
  DictionaryModel model;
  if (made)
    read_dictionary(dictionary, model);

  static TexTrace trace;
  for (std::size_t at = 0; at < words.size();) {
    std::size_t end = std::min(words.find('\n', at), words.size());
    std::string_view word = words.substr(at, std::min<std::size_t>(end - at, 1 << 12));
    at = end + 1;
    TexHyphens hyphens;
    TexHyphens read_again;
    tex_hyphenate(set, word, minimums, hyphens);
    tex_hyphenate(again, word, minimums, read_again);
    fuzz_check(hyphens.status == read_again.status && hyphens.count == read_again.count &&
                   std::equal(hyphens.offsets, hyphens.offsets + hyphens.count, read_again.offsets),
               "the TeX source gives the original's hyphens");
    if (!made || !lower_case_word(set, word, trace) ||
        trace.letters < minimums.left + minimums.right)
      continue;
    fuzz_check(model_hyphens(model, word, trace.letters, minimums) == tex_gaps(trace, hyphens),
               "libhyphen's matching on the dictionary gives TeX's hyphens");
  }
  return 0;
}
