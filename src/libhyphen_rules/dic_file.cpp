// Reading a .dic as libhyphen reads it, line piece by line piece.
#include "libhyphen_rules/dic_file.h"

#include <algorithm>
#include <string>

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
  std::uint32_t node = 0;  // its node in the level's trie
};

// The patterns of a level as they come, the last of the same letters
// standing in the place of the first.
// A node of the trie of a level's letters as they are read: its first
// child, its next sibling, its byte, and the pattern it ends (-1: none).
struct TrieNode {
  std::int32_t child = -1;
  std::int32_t sibling = -1;
  unsigned char byte = 0;
  std::int32_t pattern = -1;
};

struct LevelReader {
  std::vector<ReadPattern> patterns;
  std::vector<TrieNode> nodes = std::vector<TrieNode>(1);
  std::int32_t root_children[256];  // the root's, found at once
  std::uint32_t keyword_lines = 0;
  LevelReader() {
    for (std::int32_t& child : root_children)
      child = -1;
  }
};

// The node of letters in reader's trie, made with those in front of it
// when missing.
std::uint32_t trie_node(LevelReader& reader, std::string_view letters) {
  std::uint32_t node = 0;
  for (std::size_t i = 0; i < letters.size(); i++) {
    auto byte = static_cast<unsigned char>(letters[i]);
    std::int32_t found = -1;
    if (node == 0) {
      found = reader.root_children[byte];
    } else {
      for (std::int32_t c = reader.nodes[node].child; c >= 0;
           c = reader.nodes[static_cast<std::size_t>(c)].sibling) {
        if (reader.nodes[static_cast<std::size_t>(c)].byte == byte) {
          found = c;
          break;
        }
      }
    }
    if (found < 0) {
      found = static_cast<std::int32_t>(reader.nodes.size());
      TrieNode fresh;
      fresh.byte = byte;
      fresh.sibling = node == 0 ? -1 : reader.nodes[node].child;
      reader.nodes.push_back(fresh);
      if (node == 0) {
        reader.root_children[byte] = found;
      } else {
        reader.nodes[node].child = found;
      }
    }
    node = static_cast<std::uint32_t>(found);
  }
  return node;
}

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
          static_cast<std::size_t>(start - 1) + static_cast<std::size_t>(cut) >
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
        std::size_t from = dic_character_offset(body, start - 1);
        std::size_t to = dic_character_offset(body.substr(from), cut);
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
  std::uint32_t node = trie_node(reader, pattern.letters);
  pattern.node = node;
  if (reader.nodes[node].pattern < 0) {
    reader.nodes[node].pattern = static_cast<std::int32_t>(reader.patterns.size());
    reader.patterns.push_back(std::move(pattern));
    return;
  }
  ReadPattern& earlier = reader.patterns[static_cast<std::size_t>(reader.nodes[node].pattern)];
  note(file, DicNoteKind::duplicate, line,
       "pattern '" + std::string(token) + "' has the letters of '" + std::string(earlier.text) +
           "' at line " + std::to_string(earlier.line) +
           (earlier.values == pattern.values && earlier.replacement == pattern.replacement
                ? ": a duplicate"
                : ": libhyphen keeps this one, the earlier is lost"));
  earlier = std::move(pattern);
}

// Builds a level's automaton from its patterns: the states are the trie's
// nodes in breadth-first order, each one's transitions sorted by byte, and
// each one's fallback the state of its longest proper suffix that is one.
void build_level(const LevelReader& reader, DicLevel& level) {
  const std::vector<TrieNode>& nodes = reader.nodes;
  std::vector<std::uint32_t> order;  // trie nodes, breadth first
  std::vector<std::uint32_t> number(nodes.size(), 0);
  order.reserve(nodes.size());
  order.push_back(0);
  level.states.assign(nodes.size(), DicState());
  level.transitions.reserve(nodes.size());
  std::vector<DicTransition> children;
  for (std::size_t at = 0; at < order.size(); at++) {
    std::uint32_t node = order[at];
    children.clear();
    if (node == 0) {
      for (int byte = 0; byte < 256; byte++) {
        if (reader.root_children[byte] >= 0) {
          children.push_back({static_cast<unsigned char>(byte),
                              static_cast<std::uint32_t>(reader.root_children[byte])});
        }
      }
    } else {
      for (std::int32_t c = nodes[node].child; c >= 0;
           c = nodes[static_cast<std::size_t>(c)].sibling) {
        children.push_back(
            {nodes[static_cast<std::size_t>(c)].byte, static_cast<std::uint32_t>(c)});
      }
      std::sort(children.begin(), children.end(),
                [](const DicTransition& a, const DicTransition& b) { return a.byte < b.byte; });
    }
    DicState& state = level.states[at];
    state.first_transition = static_cast<std::uint32_t>(level.transitions.size());
    state.transition_count = static_cast<std::uint32_t>(children.size());
    for (DicTransition child : children) {
      number[child.target] = static_cast<std::uint32_t>(order.size());
      order.push_back(child.target);
      level.transitions.push_back({child.byte, number[child.target]});
    }
  }
  // Fallbacks, breadth first: a child's is reached from its parent's by
  // its byte, down the fallbacks until a state has that transition.
  // The root's transitions, found at once: most fallbacks end there.
  std::int32_t from_root[256];
  for (std::int32_t& target : from_root)
    target = -1;
  for (std::uint32_t t = 0; t < level.states[0].transition_count; t++) {
    const DicTransition& to = level.transitions[level.states[0].first_transition + t];
    from_root[to.byte] = static_cast<std::int32_t>(to.target);
  }
  auto step = [&](std::int32_t from, unsigned char byte) -> std::int32_t {
    if (from == 0)
      return from_root[byte];
    const DicState& here = level.states[static_cast<std::size_t>(from)];
    const DicTransition* t = level.transitions.data() + here.first_transition;
    const DicTransition* last = t + here.transition_count;
    for (; t != last; t++) {
      if (t->byte == byte)
        return static_cast<std::int32_t>(t->target);
    }
    return -1;
  };
  level.states[0].fallback = -1;
  for (std::size_t at = 0; at < order.size(); at++) {
    const DicState& state = level.states[at];
    for (std::uint32_t t = 0; t < state.transition_count; t++) {
      const DicTransition& to = level.transitions[state.first_transition + t];
      std::int32_t fallback = 0;
      if (at != 0) {
        for (std::int32_t f = state.fallback; f >= 0;
             f = level.states[static_cast<std::size_t>(f)].fallback) {
          std::int32_t next = step(f, to.byte);
          if (next >= 0) {
            fallback = next;
            break;
          }
        }
      }
      level.states[to.target].fallback = fallback;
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
    level.states[number[pattern.node]].match = static_cast<std::int32_t>(level.matches.size());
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
  if (file.utf8) {
    level.no_hyphen = {"'", "\xE2\x80\x93", "\xE2\x80\x99", "-"};
  } else {
    level.no_hyphen = {"'", "-"};
  }
}

}  // namespace

std::size_t dic_character_offset(std::string_view letters, int count) {
  std::size_t at = 0;
  for (int i = 0; i < count && at < letters.size(); i++) {
    at++;
    while (at < letters.size() && (static_cast<unsigned char>(letters[at]) & 0xC0) == 0x80)
      at++;
  }
  return at;
}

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
      name.find_first_of('.') != std::string_view::npos) {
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
      // The texts run to the line's end, blanks and all.
      while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r'))
        rest.remove_suffix(1);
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
        std::string passed(piece.substr(rest, piece.find_first_of("\r\n", rest) - rest));
        if (token.empty()) {
          note(file, DicNoteKind::passed_over, piece_line,
               "'" + passed +
                   "' after a blank at the line's start: libhyphen reads a line's pattern up to "
                   "its first blank, here none");
        } else {
          note(file, DicNoteKind::passed_over, piece_line,
               "'" + passed + "' after the pattern '" + std::string(token) +
                   "': libhyphen reads one pattern a line, up to the first blank");
        }
      }
      if (token.empty())
        continue;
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

}  // namespace libhyphen_rules
