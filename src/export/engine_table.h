// The patterns and exceptions of a loaded TexPatternSet in the plain form
// that the writers for other programs share: each pattern's characters,
// lower-case letters and "." at the word's edges, and the digit in front
// of each character, as TeX itself keeps them once \patterns has read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tex_rules/tex_patterns.h"

namespace engine_export {

// One pattern or exception: where its characters and values lie.
struct EngineEntry {
  std::uint32_t text_begin;   // in EngineTable::texts, UTF-8
  std::uint32_t text_length;  // bytes
  std::uint32_t value_begin;  // in EngineTable::values, characters + 1 of them
  std::uint32_t characters;
  // What stands behind the 63rd character, in texts after the characters:
  // TeX passes over it, yet takes its characters as letters of the words.
  std::uint32_t tail_length;
  std::uint32_t line;
  bool from_exception_file;  // an exception of the --exceptions file
};

// Patterns keep their digits: values[value_begin + k] stands in front of
// character k, the last one behind the last character; none lies outside
// a "." at an edge.  Exceptions hold their letters alone, with 1 in front
// of each letter that follows a hyphen and 0 elsewhere.
struct EngineTable {
  std::string texts;
  std::vector<std::uint8_t> values;
  std::vector<EngineEntry> patterns;    // in the order of the source
  std::vector<EngineEntry> exceptions;  // one for each word, the last given
  // The comment lines that open the source, each the text behind its "%":
  // its title, copyright and licence, which go into every copy.
  std::vector<std::string> header;
};

// Fills table from a finished set; its first source_exceptions exceptions
// came from the pattern source, the rest from an exception file.
void engine_table_from_set(const tex_rules::TexPatternSet& set, std::size_t source_exceptions,
                           EngineTable& table);

// The characters of an entry.
inline std::string_view engine_text(const EngineTable& table, const EngineEntry& entry) {
  return std::string_view(table.texts).substr(entry.text_begin, entry.text_length);
}

// What stands behind an entry's 63rd character, as the source has it but
// in lower case; empty for most.
inline std::string_view engine_tail(const EngineTable& table, const EngineEntry& entry) {
  return std::string_view(table.texts)
      .substr(entry.text_begin + entry.text_length, entry.tail_length);
}

}  // namespace engine_export
