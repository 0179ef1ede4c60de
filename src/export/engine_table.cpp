// Reading a loaded TexPatternSet back into the plain form of its patterns
// and exceptions.
#include "export/engine_table.h"

#include <unordered_map>

#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace tex_rules;
using namespace utf8;

namespace engine_export {

namespace {

EngineEntry read_pattern(std::string_view text, std::uint32_t line, EngineTable& table);
EngineEntry read_exception(std::string_view text, std::uint32_t line, EngineTable& table);

void keep_tail(std::string_view text, std::size_t at, EngineEntry& entry, EngineTable& table);

}  // namespace

void engine_table_from_set(const TexPatternSet& set, std::size_t source_exceptions,
                           EngineTable& table) {
  table = EngineTable{};
  for (std::uint32_t p = 0; p < tex_pattern_count(set); p++) {
    TexSourceText pattern = tex_pattern_text(set, p);
    table.patterns.push_back(read_pattern(pattern.text, pattern.line, table));
  }
  // A later exception of the same letters takes the earlier one's place,
  // as TeX keeps the last.
  std::unordered_map<std::string, std::size_t> by_letters;
  for (std::uint32_t e = 0; e < tex_exception_count(set); e++) {
    TexSourceText exception = tex_exception_text(set, e);
    EngineEntry entry = read_exception(exception.text, exception.line, table);
    entry.from_exception_file = e >= source_exceptions;
    auto [found, added] =
        by_letters.try_emplace(std::string(engine_text(table, entry)), table.exceptions.size());
    if (added) {
      table.exceptions.push_back(entry);
      continue;
    }
    // The earlier one's tail keeps its letters, behind the later one's.
    const EngineEntry& earlier = table.exceptions[found->second];
    if (earlier.tail_length != 0) {
      std::string joined(engine_text(table, entry));
      joined += engine_tail(table, entry);
      joined += engine_tail(table, earlier);
      entry.text_begin = static_cast<std::uint32_t>(table.texts.size());
      entry.tail_length += earlier.tail_length;
      table.texts += joined;
    }
    table.exceptions[found->second] = entry;
  }
}

namespace {

// Reads a pattern that TeX accepted, as TeX reads it: a digit stands in
// front of the next character, characters past the 63rd are passed over
// (and kept as the tail), and a digit outside a "." at an edge has no gap
// to go to.
EngineEntry read_pattern(std::string_view text, std::uint32_t line, EngineTable& table) {
  EngineEntry entry{static_cast<std::uint32_t>(table.texts.size()),
                    0,
                    static_cast<std::uint32_t>(table.values.size()),
                    0,
                    0,
                    line,
                    false};
  table.values.push_back(0);
  bool last_is_edge = false;
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t code_point = 0;
    int length = decode_utf8(text, at, code_point);
    if (length == 0)
      break;
    if (entry.characters == kTexWordLetters) {
      keep_tail(text, at, entry, table);
      break;
    }
    at += static_cast<std::size_t>(length);
    if (code_point >= '0' && code_point <= '9') {
      table.values.back() = static_cast<std::uint8_t>(code_point - '0');
      continue;
    }
    last_is_edge = code_point == '.';
    if (entry.characters == 0 && last_is_edge)
      table.values.back() = 0;
    append_utf8(table.texts, last_is_edge ? '.' : unicode_lowercase(code_point));
    table.values.push_back(0);
    entry.characters++;
  }
  if (last_is_edge)
    table.values.back() = 0;
  entry.text_length =
      static_cast<std::uint32_t>(table.texts.size()) - entry.text_begin - entry.tail_length;
  return entry;
}

// Reads an exception that TeX accepted: its letters, lower case, and a 1
// in front of each letter that follows a "-"; past the 63rd letter, the
// tail.
EngineEntry read_exception(std::string_view text, std::uint32_t line, EngineTable& table) {
  EngineEntry entry{static_cast<std::uint32_t>(table.texts.size()),
                    0,
                    static_cast<std::uint32_t>(table.values.size()),
                    0,
                    0,
                    line,
                    false};
  table.values.push_back(0);
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t code_point = 0;
    int length = decode_utf8(text, at, code_point);
    if (length == 0)
      break;
    if (entry.characters == kTexWordLetters) {
      keep_tail(text, at, entry, table);
      break;
    }
    at += static_cast<std::size_t>(length);
    if (code_point == '-') {
      table.values.back() = entry.characters > 0 ? 1 : 0;
      continue;
    }
    append_utf8(table.texts, unicode_lowercase(code_point));
    table.values.push_back(0);
    entry.characters++;
  }
  table.values.back() = 0;
  entry.text_length =
      static_cast<std::uint32_t>(table.texts.size()) - entry.text_begin - entry.tail_length;
  return entry;
}

// Keeps the text from at on, which TeX passes over, in lower case behind
// the entry's characters: the letters only it holds are letters all the
// same, which a copy without them would lose.
void keep_tail(std::string_view text, std::size_t at, EngineEntry& entry, EngineTable& table) {
  std::size_t tail_begin = table.texts.size();
  for (; at < text.size();) {
    std::uint32_t code_point = 0;
    int length = decode_utf8(text, at, code_point);
    if (length == 0)
      break;
    at += static_cast<std::size_t>(length);
    append_utf8(table.texts, unicode_lowercase(code_point));
  }
  entry.tail_length = static_cast<std::uint32_t>(table.texts.size() - tail_begin);
}

}  // namespace

}  // namespace engine_export
