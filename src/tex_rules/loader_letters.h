// The characters of a pattern source that TeX takes as letters only where
// its loader sets their \lccode: what a loader must do for the source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sources/diagnostics.h"
#include "sources/pattern_source.h"

namespace tex_rules {

// A character of the patterns or exceptions that Unicode calls no letter
// or mark: where it first stands, and in how many items.
struct LoaderLetter {
  std::uint32_t code_point;
  std::uint32_t line;
  std::string_view item;       // the first item that holds it
  std::string_view character;  // as it stands there
  const char* last_item;       // the last item counted
  std::size_t items;
};

// The loader's letters of a file in the order met, and where each stands
// among them by its code point.
struct LoaderLetters {
  std::vector<LoaderLetter> found;
  std::unordered_map<std::uint32_t, std::size_t> index;
};

// Gathers the characters of items that TeX takes as letters only where a
// loader gives them an \lccode: neither letters nor marks to Unicode, nor
// a digit, ".", or an exception's "-", nor a character no loader can make
// a letter (that is an error of its own).
void find_loader_letters(const std::vector<sources::SourceItem>& items, bool exceptions,
                         LoaderLetters& letters);

// Warns of each loader's letter once, at the first item that holds it.
void warn_of_loader_letters(const LoaderLetters& letters, sources::Diagnostics& diagnostics);

}  // namespace tex_rules
