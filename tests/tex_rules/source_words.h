// A small reader of pattern sources for the engine's tests and its
// benchmark driver: the words of \patterns{...} and \hyphenation{...} in a
// TeX file (comments from "%" to the line end passed over), or else one
// pattern a line, each with its line number.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tex_rules/tex_patterns.h"

struct SourceWord {
  std::string text;
  std::uint32_t line;
  bool exception;
};

// The words of a TeX source or a plain list.
inline std::vector<SourceWord> source_words(const std::string& text) {
  std::vector<SourceWord> words;
  bool tex = text.find("\\patterns") != std::string::npos;
  int group = tex ? 0 : 1;  // 0 outside a group, 1 patterns, 2 exceptions
  std::uint32_t line = 1;
  std::string word;
  auto flush = [&] {
    if (!word.empty() && group != 0)
      words.push_back({word, line, group == 2});
    word.clear();
  };
  for (std::size_t at = 0; at < text.size(); at++) {
    char c = text[at];
    if (c == '%') {
      flush();
      while (at < text.size() && text[at] != '\n')
        at++;
      line++;
    } else if (c == '\n' || c == ' ' || c == '\t' || c == '\r') {
      flush();
      if (c == '\n')
        line++;
    } else if (tex && c == '\\') {
      flush();
      if (text.compare(at, 10, "\\patterns{") == 0) {
        group = 1;
        at += 9;
      } else if (text.compare(at, 13, "\\hyphenation{") == 0) {
        group = 2;
        at += 12;
      } else {
        while (at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1])))
          at++;
      }
    } else if (tex && c == '}') {
      flush();
      group = 0;
    } else if (tex && c == '{') {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  return words;
}

// Loads a file's words into set, exceptions as such; false when it could
// not be read.
inline bool load_source(TexPatternSet& set, const std::string& path, bool as_exceptions = false) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return false;
  std::stringstream text;
  text << file.rdbuf();
  for (const SourceWord& word : source_words(text.str())) {
    if (word.exception || as_exceptions)
      tex_add_exception(set, word.text, word.line);
    else
      tex_add_pattern(set, word.text, word.line);
  }
  return true;
}
