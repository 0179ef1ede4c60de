// Reading a .dic as libhyphen reads it, line piece by line piece.
#include "libhyphen_rules/dic_file.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace libhyphen_rules {

namespace {

// A pattern as read: its letters (bytes) and its values at each byte gap.
struct ReadPattern {
  std::string letters;
  std::string values;  // letters.size() + 1 digits
  std::string replacement;
  bool nonstandard = false;
  int change_start = 0;
  int change_cut = 0;
  std::uint32_t line = 0;
  std::string_view text;
};

// The patterns of a level as they come, the last of the same letters
// standing in the place of the first.
struct LevelReader {
  std::vector<ReadPattern> patterns;
  std::unordered_map<std::string, std::size_t> by_letters;
  std::uint32_t keyword_lines = 0;
};

// C's atoi, as libhyphen reads a number: blanks, a sign, digits; kept in a
// signed byte.
int read_number(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
    at++;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+'))
    negative = text[at++] == '-';
  long value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value < 100000000)
    value = value * 10 + (text[at++] - '0');
  return static_cast<int>(negative ? -value : value);
}

int as_signed_byte(int value) {
  return static_cast<signed char>(static_cast<unsigned>(value) & 0xFF);
}

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The bytes a pattern's token ends at, as libhyphen cuts a line.
bool ends_token(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The byte offset of character number count into UTF-8 letters.
std::size_t character_offset(std::string_view letters, int count) {
  std::size_t at = 0;
  for (int i = 0; i < count && at < letters.size(); i++) {
    at++;
    while (at < letters.size() && (static_cast<unsigned char>(letters[at]) & 0xC0) == 0x80)
      at++;
  }
  return at;
}

void note(DicFile& file, DicNoteKind kind, std::uint32_t line, std::string message) {
  file.notes.push_back({kind, line, std::move(message)});
}

// Reads one pattern token into reader's patterns.
void read_pattern(DicFile& file, LevelReader& reader, std::string_view token, std::uint32_t line) {
  ReadPattern pattern;
  pattern.line = line;
  pattern.text = token;
  std::size_t slash = token.find('/');
  std::string_view written = token.substr(0, slash);
  pattern.values.push_back('0');
  for (char c : written) {
    if (c >= '0' && c <= '9') {
      pattern.values.back() = c;
    } else {
      pattern.letters.push_back(c);
      pattern.values.push_back('0');
    }
  }
  if (slash != std::string_view::npos) {
    pattern.nonstandard = true;
    std::string_view change = token.substr(slash + 1);
    std::size_t comma = change.find(',');
    pattern.replacement = std::string(change.substr(0, comma));
    if (comma == std::string_view::npos) {
      pattern.change_start = 0;
      pattern.change_cut = static_cast<int>(written.size());
      note(file, DicNoteKind::malformed, line,
           "non-standard pattern '" + std::string(token) +
               "' has no start and cut: libhyphen changes from its first letter on, as many "
               "bytes as the pattern has characters with its digits (" +
               std::to_string(written.size()) + ")");
    } else {
      std::string_view numbers = change.substr(comma + 1);
      std::size_t second = numbers.find(',');
      int start = read_number(numbers.substr(0, second));
      int cut = second == std::string_view::npos
                    ? static_cast<int>(pattern.letters.size()) - (start - 1)
                    : read_number(numbers.substr(second + 1));
      if (second == std::string_view::npos) {
        note(file, DicNoteKind::malformed, line,
             "non-standard pattern '" + std::string(token) + "' has no cut after its start");
      }
      if (start < 1 || cut < 0 ||
          static_cast<std::size_t>(start - 1 + cut) >
              pattern.letters.size() - (pattern.letters[0] == '.' ? 1 : 0)) {
        note(file, DicNoteKind::malformed, line,
             "non-standard pattern '" + std::string(token) + "': start " + std::to_string(start) +
                 " and cut " + std::to_string(cut) + " reach beyond its letters");
      }
      // The start counts the letters behind a word's starting dot.
      std::string_view body = pattern.letters;
      int dot = !body.empty() && body[0] == '.' ? 1 : 0;
      body.remove_prefix(static_cast<std::size_t>(dot));
      if (file.utf8 && start >= 1 && cut >= 0) {
        std::size_t from = character_offset(body, start - 1);
        std::size_t to = character_offset(body.substr(from), cut);
        pattern.change_start = static_cast<int>(from) + dot;
        pattern.change_cut = static_cast<int>(to);
      } else {
        pattern.change_start = start - 1 + dot;
        pattern.change_cut = cut;
      }
    }
    if (pattern.replacement.find('=') == std::string::npos) {
      note(file, DicNoteKind::malformed, line,
           "non-standard pattern '" + std::string(token) +
               "': its change has no '=', so the hyphen is lost from the word");
    }
    bool odd = false;
    for (char v : pattern.values)
      odd = odd || ((v - '0') & 1) != 0;
    if (!odd) {
      note(file, DicNoteKind::malformed, line,
           "non-standard pattern '" + std::string(token) +
               "' has no odd value: its change is never made");
    }
  }
  auto [found, fresh] = reader.by_letters.try_emplace(pattern.letters, reader.patterns.size());
  if (fresh) {
    reader.patterns.push_back(std::move(pattern));
    return;
  }
  ReadPattern& earlier = reader.patterns[found->second];
  note(file, DicNoteKind::duplicate, line,
       "pattern '" + std::string(token) + "' has the letters of '" + std::string(earlier.text) +
           "' at line " + std::to_string(earlier.line) +
           (earlier.values == pattern.values && earlier.replacement == pattern.replacement
                ? ": a duplicate"
                : ": libhyphen keeps this one, the earlier is lost"));
  earlier = std::move(pattern);
}

// Builds a level's automaton from its patterns.
void build_level(const LevelReader& reader, DicLevel& level) {
  // Every prefix of a pattern's letters is a state; the states are
  // numbered in the order of their strings, which sorts each state's
  // transitions by byte.
  std::vector<std::string_view> prefixes;
  prefixes.emplace_back();
  for (const ReadPattern& pattern : reader.patterns) {
    for (std::size_t n = 1; n <= pattern.letters.size(); n++)
      prefixes.emplace_back(std::string_view(pattern.letters).substr(0, n));
  }
  std::sort(prefixes.begin(), prefixes.end());
  prefixes.erase(std::unique(prefixes.begin(), prefixes.end()), prefixes.end());
  std::unordered_map<std::string_view, std::uint32_t> number;
  number.reserve(prefixes.size());
  for (std::size_t i = 0; i < prefixes.size(); i++)
    number.emplace(prefixes[i], static_cast<std::uint32_t>(i));
  level.states.assign(prefixes.size(), DicState());
  // A state's children follow it in sorted order, though not next to it.
  std::vector<std::vector<DicTransition>> children(prefixes.size());
  for (std::size_t i = 1; i < prefixes.size(); i++) {
    std::string_view prefix = prefixes[i];
    std::uint32_t parent = number[prefix.substr(0, prefix.size() - 1)];
    children[parent].push_back(
        {static_cast<unsigned char>(prefix.back()), static_cast<std::uint32_t>(i)});
  }
  for (std::size_t i = 0; i < prefixes.size(); i++) {
    DicState& state = level.states[i];
    state.first_transition = static_cast<std::uint32_t>(level.transitions.size());
    state.transition_count = static_cast<std::uint32_t>(children[i].size());
    std::sort(children[i].begin(), children[i].end(),
              [](const DicTransition& a, const DicTransition& b) { return a.byte < b.byte; });
    level.transitions.insert(level.transitions.end(), children[i].begin(), children[i].end());
    if (i == 0)
      continue;
    std::string_view prefix = prefixes[i];
    for (std::size_t drop = 1; drop <= prefix.size(); drop++) {
      auto it = number.find(prefix.substr(drop));
      if (it != number.end()) {
        state.fallback = static_cast<std::int32_t>(it->second);
        break;
      }
    }
  }
  for (const ReadPattern& pattern : reader.patterns) {
    DicMatch match;
    match.line = pattern.line;
    std::string_view values = pattern.values;
    if (!pattern.nonstandard) {
      std::size_t first = values.find_first_not_of('0');
      values = first == std::string_view::npos ? std::string_view() : values.substr(first);
    }
    match.digits_offset = static_cast<std::uint32_t>(level.digits.size());
    match.digits_length = static_cast<std::uint16_t>(values.size());
    level.digits.append(values);
    if (pattern.nonstandard) {
      match.replacement = static_cast<std::int32_t>(level.texts.size());
      match.replacement_length = static_cast<std::uint16_t>(pattern.replacement.size());
      level.texts.append(pattern.replacement);
      match.change_start = static_cast<std::int16_t>(pattern.change_start);
      match.change_cut = static_cast<std::int16_t>(pattern.change_cut);
    }
    match.text_offset = static_cast<std::uint32_t>(level.texts.size());
    match.text_length = static_cast<std::uint16_t>(pattern.text.size());
    level.texts.append(pattern.text);
    level.states[number[pattern.letters]].match = static_cast<std::int32_t>(level.matches.size());
    level.matches.push_back(match);
  }
}

// libhyphen's own compound level, for a file of one level: it breaks a
// word at hyphens and apostrophes, the typographic ones too in UTF-8.
void own_compound_level(DicFile& file) {
  LevelReader reader;
  read_pattern(file, reader, "1-1", 0);
  read_pattern(file, reader, "1'1", 0);
  if (file.utf8) {
    read_pattern(file, reader,
                 "1\xE2\x80\x93"
                 "1",
                 0);
    read_pattern(file, reader,
                 "1\xE2\x80\x99"
                 "1",
                 0);
  }
  DicLevel& level = file.levels[0];
  DicLevel& parts = file.levels[1];
  build_level(reader, level);
  level.own = true;
  level.left = parts.left;
  level.right = parts.right;
  level.compound_left = parts.compound_left != 0 ? parts.compound_left
                        : parts.left != 0        ? parts.left
                                                 : 3;
  level.compound_right = parts.compound_right != 0 ? parts.compound_right
                         : parts.right != 0        ? parts.right
                                                   : 3;
  if (file.utf8)
    level.no_hyphen = {"'", "\xE2\x80\x93", "\xE2\x80\x99", "-"};
  else
    level.no_hyphen = {"'", "-"};
}

}  // namespace

bool read_dic_file(std::string_view bytes, DicFile& file) {
  file = DicFile();
  if (bytes.empty())
    return false;
  // The pieces libhyphen reads: up to 99 bytes, or through a line feed; a
  // NUL ends what it sees of a piece.
  std::size_t at = 0;
  std::uint32_t line = 1;
  bool line_started = false;  // the piece goes on a line begun before
  auto next_piece = [&](std::string_view& piece, std::uint32_t& piece_line) {
    if (at >= bytes.size())
      return false;
    std::size_t end = at;
    while (end < bytes.size() && end - at < kDicLinePiece && bytes[end] != '\n')
      end++;
    bool line_feed = end < bytes.size() && end - at < kDicLinePiece;
    if (line_feed)
      end++;
    piece = bytes.substr(at, end - at);
    piece_line = line;
    if (line_started) {
      // Already noted as a long line.
    } else if (!line_feed && end < bytes.size()) {
      note(file, DicNoteKind::long_line, line,
           "a line longer than 99 bytes: libhyphen reads each 99 bytes of it as a line of its own");
    }
    line_started = !line_feed;
    if (line_feed)
      line++;
    at = end;
    std::size_t nul = piece.find('\0');
    if (nul != std::string_view::npos)
      piece = piece.substr(0, nul);
    return true;
  };

  std::string_view piece;
  std::uint32_t piece_line = 0;
  next_piece(piece, piece_line);
  std::string_view name = piece;
  if (!name.empty() && name.back() == '\n')
    name.remove_suffix(1);
  if (!name.empty() && name.back() == '\r')
    name.remove_suffix(1);
  file.charset_name = std::string(name.substr(0, 19));
  file.utf8 = file.charset_name == "UTF-8";
  file.charset = dic_find_charset(file.charset_name);
  if (name.find_first_of("0123456789") != std::string_view::npos && !file.charset.known &&
      name.find_first_of(".") != std::string_view::npos) {
    note(file, DicNoteKind::no_charset, 1,
         "the first line '" + std::string(name) +
             "' looks like a pattern, but libhyphen takes it for the charset's name");
  } else if (!file.charset.known) {
    note(file, DicNoteKind::unknown_charset, 1,
         "unknown charset '" + std::string(name) +
             "' (known: " + std::string(dic_known_charsets()) + ")");
  } else if (file.charset.utf8 && !file.utf8) {
    note(file, DicNoteKind::unknown_charset, 1,
         "charset '" + std::string(name) +
             "': libhyphen counts characters as UTF-8 only for the name 'UTF-8' as written");
  }
  if (name.size() > 19) {
    note(file, DicNoteKind::passed_over, 1,
         "the charset's name is cut to its first 19 bytes by libhyphen");
  }

  LevelReader readers[2];
  int level = 0;
  std::uint32_t next_level_line = 0;
  bool ended = false;
  while (next_piece(piece, piece_line)) {
    if (ended) {
      note(file, DicNoteKind::passed_over, piece_line,
           "after a second NEXTLEVEL: libhyphen reads no more of the file");
      // One note says it for the rest.
      break;
    }
    DicLevel& current = file.levels[level];
    LevelReader& reader = readers[level];
    if (piece.empty() || piece[0] == '%')
      continue;
    if (starts_with(piece, "LEFTHYPHENMIN")) {
      current.left = as_signed_byte(read_number(piece.substr(13)));
      reader.keyword_lines++;
    } else if (starts_with(piece, "RIGHTHYPHENMIN")) {
      current.right = as_signed_byte(read_number(piece.substr(14)));
      reader.keyword_lines++;
    } else if (starts_with(piece, "COMPOUNDLEFTHYPHENMIN")) {
      current.compound_left = as_signed_byte(read_number(piece.substr(21)));
      reader.keyword_lines++;
    } else if (starts_with(piece, "COMPOUNDRIGHTHYPHENMIN")) {
      current.compound_right = as_signed_byte(read_number(piece.substr(22)));
      reader.keyword_lines++;
    } else if (starts_with(piece, "NOHYPHEN")) {
      std::string_view rest = piece.substr(8);
      std::size_t from = rest.find_first_not_of(" \t");
      rest = from == std::string_view::npos ? std::string_view() : rest.substr(from);
      std::size_t end = 0;
      while (end < rest.size() && !ends_token(rest[end]))
        end++;
      rest = rest.substr(0, end);
      current.no_hyphen.clear();
      for (;;) {
        std::size_t comma = rest.find(',');
        current.no_hyphen.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos)
          break;
        rest = rest.substr(comma + 1);
      }
      reader.keyword_lines++;
    } else if (starts_with(piece, "NEXTLEVEL")) {
      if (level == 1) {
        note(file, DicNoteKind::keyword_out_of_place, piece_line,
             "a second NEXTLEVEL: libhyphen has two levels and stops reading here");
        ended = true;
        continue;
      }
      if (reader.patterns.empty()) {
        note(file, DicNoteKind::empty_level, piece_line,
             "NEXTLEVEL with no pattern before it: the compound level is empty");
      }
      level = 1;
      next_level_line = piece_line;
      file.next_level = true;
    } else {
      std::size_t end = 0;
      while (end < piece.size() && !ends_token(piece[end]))
        end++;
      std::string_view token = piece.substr(0, end);
      std::size_t rest = end;
      while (rest < piece.size() && ends_token(piece[rest]))
        rest++;
      if (rest < piece.size()) {
        note(file, DicNoteKind::passed_over, piece_line,
             "'" + std::string(piece.substr(rest, piece.find_first_of("\r\n", rest) - rest)) +
                 "' after the pattern '" + std::string(token) +
                 "': libhyphen reads one pattern a line, up to the first blank");
      }
      if (token.empty()) {
        if (rest < piece.size() || piece.find_first_not_of("\r\n") != std::string_view::npos)
          continue;
        continue;
      }
      if (token[0] == '#') {
        note(file, DicNoteKind::malformed, piece_line,
             "'" + std::string(token) +
                 "': libhyphen takes a line starting with '#' for a pattern, not a comment "
                 "(comments start with '%')");
      }
      if (reader.keyword_lines == 0 &&
          token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos) {
        note(
            file, DicNoteKind::keyword_out_of_place, piece_line,
            "'" + std::string(token) + "' is no header keyword libhyphen knows; read as a pattern");
      }
      read_pattern(file, reader, token, piece_line);
      file.pattern_count++;
      if (token.find('/') != std::string_view::npos)
        file.nonstandard_count++;
    }
  }
  if (file.next_level && readers[1].patterns.empty()) {
    note(file, DicNoteKind::empty_level, next_level_line,
         "NEXTLEVEL with no pattern after it: no word is hyphenated but at its compound breaks");
  }
  if (file.next_level) {
    build_level(readers[0], file.levels[0]);
    build_level(readers[1], file.levels[1]);
  } else {
    file.levels[1].left = file.levels[0].left;
    file.levels[1].right = file.levels[0].right;
    file.levels[1].compound_left = file.levels[0].compound_left;
    file.levels[1].compound_right = file.levels[0].compound_right;
    file.levels[1].no_hyphen = std::move(file.levels[0].no_hyphen);
    build_level(readers[0], file.levels[1]);
    file.levels[0] = DicLevel();
    own_compound_level(file);
  }
  return true;
}

bool looks_like_dic(std::string_view bytes) {
  std::size_t end = bytes.find('\n');
  std::string_view first = bytes.substr(0, end);
  if (!first.empty() && first.back() == '\r')
    first.remove_suffix(1);
  if (first.empty() || first.size() > 40)
    return false;
  bool letter = false;
  for (char c : first) {
    bool is_letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!is_letter && !(c >= '0' && c <= '9') && c != '-' && c != '_')
      return false;
    letter = letter || is_letter;
  }
  if (!letter)
    return false;
  // A pattern has digits between letters; a charset's digits come after a
  // letter and a "-" or stand at its end.
  return dic_find_charset(first).known || first.find('-') != std::string_view::npos ||
         first.find_first_of("0123456789") == std::string_view::npos;
}

}  // namespace libhyphen_rules
