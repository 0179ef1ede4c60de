// Loads a pattern source (a TeX file or a list) into a TeX pattern set,
// through hyphpat's reader, for the engine's tests and its measuring driver.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "sources/pattern_source.h"
#include "tex_rules/tex_patterns.h"

// Adds the patterns and exceptions of the file at path to set (the file's
// words as exceptions when as_exceptions); false when it cannot be read.
inline bool load_source(TexPatternSet& set, const std::string& path, bool as_exceptions = false) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return false;
  std::stringstream text;
  text << file.rdbuf();
  std::string bytes = text.str();
  PatternSource source;
  if (as_exceptions)
    read_exception_list(bytes, source);
  else
    read_pattern_source(bytes, source);
  tex_expect_patterns(set, source.patterns.size(), items_span(source.patterns));
  for (const SourceItem& item : source.patterns)
    tex_add_pattern(set, item.text, item.line);
  for (const SourceItem& item : source.exceptions)
    tex_add_exception(set, item.text, item.line);
  return true;
}
