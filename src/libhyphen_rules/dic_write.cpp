// Writing a .dic back as libhyphen reads it.
#include <algorithm>
#include <string>

#include "libhyphen_rules/dic_file.h"

namespace libhyphen_rules {

namespace {

// The number of UTF-8 characters (or bytes, in an 8-bit charset) of text.
int characters(const DicFile& file, std::string_view text) {
  int count = 0;
  for (char c : text)
    count += !file.utf8 || (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

void keyword(std::string& out, const char* name, int value) {
  if (value != 0)
    out += std::string(name) + " " + std::to_string(value) + "\n";
}

}  // namespace

std::string dic_canonical_pattern(const DicFile& file, const DicLevel& level,
                                  const DicMatch& match) {
  std::string_view written = dic_pattern_text(level, match);
  written = written.substr(0, written.find('/'));
  std::string letters;
  for (char c : written) {
    if (c < '0' || c > '9')
      letters.push_back(c);
  }
  // The values stand behind each other up to the gap behind the last letter.
  std::string_view digits =
      std::string_view(level.digits).substr(match.digits_offset, match.digits_length);
  std::size_t gaps = letters.size() + 1;
  std::string text;
  for (std::size_t gap = 0; gap < gaps; gap++) {
    std::size_t from_end = gaps - gap;
    if (from_end <= digits.size()) {
      char value = digits[digits.size() - from_end];
      if (value != '0')
        text.push_back(value);
    }
    if (gap < letters.size())
      text.push_back(letters[gap]);
  }
  // A pattern that a keyword or "%" would start is kept from them by a 0.
  for (std::string_view start : {"%", "LEFTHYPHENMIN", "RIGHTHYPHENMIN", "COMPOUNDLEFTHYPHENMIN",
                                 "COMPOUNDRIGHTHYPHENMIN", "NOHYPHEN", "NEXTLEVEL"}) {
    if (std::string_view(text).substr(0, start.size()) == start) {
      text.insert(text.begin(), '0');
      break;
    }
  }
  if (match.replacement < 0)
    return text;
  // A change written without its start and cut, or that would come out
  // longer than libhyphen reads a line, stays as it was written.
  std::string_view whole = dic_pattern_text(level, match);
  std::string_view after = whole.substr(whole.find('/') + 1);
  std::size_t comma = after.find(',');
  if (comma == std::string_view::npos || after.find(',', comma + 1) == std::string_view::npos)
    return std::string(whole);
  std::string_view change =
      std::string_view(level.texts)
          .substr(static_cast<std::size_t>(match.replacement), match.replacement_length);
  std::size_t dot = !letters.empty() && letters[0] == '.' ? 1 : 0;
  std::string_view body = std::string_view(letters).substr(dot);
  // In an 8-bit charset start and cut are bytes; in UTF-8 characters, and
  // the change is written as it was when they do not give its bytes back.
  int start = match.change_start - static_cast<int>(dot) + 1;
  int cut = match.change_cut;
  if (file.utf8 && start >= 1) {
    auto start_byte = static_cast<std::size_t>(start - 1);
    if (start_byte > body.size())
      return std::string(whole);
    start = characters(file, body.substr(0, start_byte)) + 1;
    cut = characters(file, body.substr(start_byte, static_cast<std::size_t>(std::max(cut, 0))));
    std::size_t from = dic_character_offset(body, start - 1);
    std::size_t to = dic_character_offset(body.substr(from), cut);
    if (from + dot != static_cast<std::size_t>(match.change_start) ||
        static_cast<int>(to) != match.change_cut)
      return std::string(whole);
  } else if (file.utf8) {
    return std::string(whole);
  }
  text.push_back('/');
  text.append(change);
  text.push_back(',');
  text.append(std::to_string(start));
  text.push_back(',');
  text.append(std::to_string(cut));
  if (text.size() >= kDicLinePiece)
    return std::string(whole);
  return text;
}

std::string dic_canonical_text(const DicFile& file, std::string_view bytes) {
  std::string out = file.charset_name + "\n";
  // The comment lines that open the file, behind its charset line.
  std::size_t at = bytes.find('\n');
  while (at != std::string_view::npos && at + 1 < bytes.size() && bytes[at + 1] == '%') {
    std::size_t end = bytes.find('\n', at + 1);
    std::string_view line =
        bytes.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
    // libhyphen passes over a comment's first piece only; the pieces behind
    // it are read as lines of their own, and their patterns and keywords are
    // written below.  In UTF-8 the cut keeps whole characters.
    if (line.size() > kDicLinePiece) {
      std::size_t cut = kDicLinePiece;
      while (file.utf8 && cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        cut--;
      line = line.substr(0, cut);
    }
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    out += std::string(line) + "\n";
    at = end;
  }
  for (int number = file.next_level ? 0 : 1; number < 2; number++) {
    const DicLevel& level = file.levels[number];
    if (number == 1 && file.next_level)
      out += "NEXTLEVEL\n";
    keyword(out, "LEFTHYPHENMIN", level.left);
    keyword(out, "RIGHTHYPHENMIN", level.right);
    keyword(out, "COMPOUNDLEFTHYPHENMIN", level.compound_left);
    keyword(out, "COMPOUNDRIGHTHYPHENMIN", level.compound_right);
    if (!level.no_hyphen.empty()) {
      std::string texts;
      for (std::size_t i = 0; i < level.no_hyphen.size(); i++) {
        if (i > 0)
          texts.push_back(',');
        texts.append(level.no_hyphen[i]);
      }
      // A blank behind the keyword where the line has room for it.
      out += texts.size() + 9 < kDicLinePiece ? "NOHYPHEN " : "NOHYPHEN";
      out += texts + "\n";
    }
    for (const DicMatch& match : level.matches)
      out += dic_canonical_pattern(file, level, match) + "\n";
  }
  return out;
}

std::uint32_t dic_first_nontex_line(const DicFile& file, std::string& why) {
  const DicLevel& parts = file.levels[1];
  std::uint32_t first = 0;
  for (const DicMatch& match : parts.matches) {
    if (match.replacement >= 0 && (first == 0 || match.line < first)) {
      first = match.line;
      why = "the non-standard pattern '" + std::string(dic_pattern_text(parts, match)) +
            "' changes letters, which TeX's patterns cannot";
    }
  }
  if (file.next_level) {
    const DicLevel& compound = file.levels[0];
    std::uint32_t line = compound.matches.empty() ? 0 : compound.matches[0].line;
    for (const DicMatch& match : compound.matches)
      line = std::min(line, match.line);
    if (line != 0 && (first == 0 || line < first)) {
      first = line;
      why =
          "a pattern of the compound level (before NEXTLEVEL), which TeX's patterns have no "
          "room for";
    }
  }
  return first;
}

}  // namespace libhyphen_rules
