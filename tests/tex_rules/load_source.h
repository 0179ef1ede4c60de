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
inline bool load_source(tex_rules::TexPatternSet& set, const std::string& path,
                        bool as_exceptions = false) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return false;
  std::stringstream text;
  text << file.rdbuf();
  std::string bytes = text.str();
  sources::PatternSource source;
  if (as_exceptions)
    sources::read_exception_list(bytes, source);
  else
    sources::read_pattern_source(bytes, source);
  tex_rules::tex_expect_patterns(set, source.patterns.size(), sources::items_span(source.patterns));
  for (const sources::SourceItem& item : source.patterns)
    tex_rules::tex_add_pattern(set, item.text, item.line);
  for (const sources::SourceItem& item : source.exceptions)
    tex_rules::tex_add_exception(set, item.text, item.line);
  return true;
}
