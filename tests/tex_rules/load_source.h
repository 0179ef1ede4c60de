// Loads a pattern source (a TeX file or a list), and perhaps an exceptions
// list, into a TeX pattern set through the one loader, for the engine's
// tests and its measuring driver.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tex_rules/tex_load.h"
#include "tex_rules/tex_patterns.h"

// Loads and finishes set from the file at path and, where exceptions_path
// is given, an exceptions list; false, with the problems on standard
// error, when a file cannot be read or TeX's rules refuse something.
inline bool load_source(tex_rules::TexPatternSet& set, const std::string& path,
                        const char* exceptions_path = nullptr) {
  std::vector<unsigned char> bytes;
  std::vector<unsigned char> exception_bytes;
  if (!tex_rules::tex_read_file(path.c_str(), bytes) ||
      (exceptions_path != nullptr && !tex_rules::tex_read_file(exceptions_path, exception_bytes))) {
    std::fprintf(stderr, "cannot read %s\n",
                 exceptions_path != nullptr ? exceptions_path : path.c_str());
    return false;
  }
  std::string_view exceptions(reinterpret_cast<const char*>(exception_bytes.data()),
                              exception_bytes.size());
  tex_rules::TexLoaded loaded;
  if (tex_rules::tex_load_sources(set, std::move(bytes),
                                  exceptions_path != nullptr ? &exceptions : nullptr,
                                  tex_rules::TexLoadOptions{}, loaded))
    return true;
  for (const tex_rules::TexLoadProblem& problem : loaded.problems)
    std::fprintf(stderr, "line %u: %s\n", problem.line, problem.message.c_str());
  return false;
}
