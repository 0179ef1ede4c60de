// Reading a .dic as libhyphen reads it, line piece by line piece.
#include "libhyphen_rules/dic_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "memory/allocators.h"

namespace libhyphen_rules {

namespace {

// The room a pattern's values take at most in a level's digits, as they
// are copied: a piece's worth and a last copy's 32 bytes.
constexpr std::size_t kValueRoom = kDicLinePiece + 1 + 31;

// The letters and values at the start of a line piece, walked down a
// level's trie as they are read: where they stop (at a "/", a blank, a line
// end, a NUL or the piece's end) and the node of the last letter.  The
// letters themselves are the reader's path.
struct WalkedToken {
  std::size_t stop = 0;
  std::size_t letter_count = 0;
  std::uint32_t node = 0;
  // Each gap's value, '0' where none is written; behind them what earlier
  // tokens left, and zero bytes from a piece's end on.  Twice the room, so
  // that a piece's worth can be copied from any gap on.
  char values[2 * (kDicLinePiece + 1)] = {};
};

// A node of the trie of a level's letters as they are read: its first and
// last child, its next sibling (the siblings in the order of their bytes),
// the match of the pattern it ends, plus one, and its byte.  0 is none (the
// root is no node's child or sibling), so that a fresh node is zero bytes.
struct TrieNode {
  std::uint32_t child;
  std::uint32_t last_child;
  std::uint32_t sibling;
  std::uint32_t pattern;
  unsigned char byte;
};

// The trie of a level's patterns as they come, and where the level's text
// starts: its patterns' texts are offsets from there.
struct LevelReader {
  const char* text_start = nullptr;
  // The nodes, the root first, in room made ahead (make_room).
  std::vector<TrieNode, memory::ZeroedAllocator<TrieNode>> nodes =
      std::vector<TrieNode, memory::ZeroedAllocator<TrieNode>>(1);
  std::uint32_t node_count = 1;
  std::uint32_t root_children[256] = {};  // the root's, found at once
  // The last pattern's letters and the node after each: a file's patterns
  // mostly come in order, so the next one often starts the same way.
  unsigned char path_bytes[kDicLinePiece];
  std::uint32_t path_nodes[kDicLinePiece];
  std::size_t path_length = 0;
  std::uint32_t keyword_lines = 0;
  // The level's digits as written, in room made ahead, and their count.
  std::vector<char, memory::ZeroedAllocator<char>> digits;
  std::size_t digit_count = 0;
  std::size_t match_count = 0;  // the level's matches, in room made ahead
  // The counts up to which one more pattern surely fits.
  std::size_t node_limit = 0;
  std::size_t digit_limit = 0;
  std::size_t match_limit = 0;
};

// The child of node by byte in reader's trie, made when missing.
inline std::uint32_t trie_child(LevelReader& reader, std::uint32_t node, unsigned char byte) {
  TrieNode* nodes = reader.nodes.data();
  if (node == 0) {
    std::uint32_t found = reader.root_children[byte];
    if (found != 0)
      return found;
    found = reader.node_count++;
    nodes[found].byte = byte;
    reader.root_children[byte] = found;
    return found;
  }
  // The siblings are kept in the order of their bytes.  In a sorted file
  // a new child comes after all the others, with no search; the last is
  // found at once too (in UTF-8 the lead bytes come after the letters of
  // one byte).
  std::uint32_t last = nodes[node].last_child;
  if (last == 0 || nodes[last].byte < byte) {
    std::uint32_t found = reader.node_count++;
    nodes[found].byte = byte;
    if (last == 0) {
      nodes[node].child = found;
    } else {
      nodes[last].sibling = found;
    }
    nodes[node].last_child = found;
    return found;
  }
  if (nodes[last].byte == byte)
    return last;
  // Otherwise the search stops at the first that is not smaller, and a new
  // child goes in there.
  std::uint32_t previous = 0;  // the sibling in front of it
  std::uint32_t next = nodes[node].child;
  while (nodes[next].byte < byte) {
    previous = next;
    next = nodes[next].sibling;
  }
  if (nodes[next].byte == byte)
    return next;
  std::uint32_t found = reader.node_count++;
  nodes[found].byte = byte;
  nodes[found].sibling = next;
  if (previous == 0) {
    nodes[node].child = found;
  } else {
    nodes[previous].sibling = found;
  }
  return found;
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

// What a byte is in a pattern's token.
// A NUL ends what libhyphen sees of a line.
enum class TokenByte : std::uint8_t { letter, digit, slash, end, nul };

constexpr std::array<TokenByte, 256> token_bytes() {
  std::array<TokenByte, 256> kinds{};
  for (int c = '0'; c <= '9'; c++)
    kinds[static_cast<std::size_t>(c)] = TokenByte::digit;
  kinds['/'] = TokenByte::slash;
  for (char c : {' ', '\t', '\r', '\n'})
    kinds[static_cast<unsigned char>(c)] = TokenByte::end;
  kinds[0] = TokenByte::nul;
  return kinds;
}
constexpr std::array<TokenByte, 256> kTokenBytes = token_bytes();

// Reads the letters and values at the start of text (room bytes, at most a
// line piece) in one pass, walking the letters down reader's trie as they
// come: while they are the last pattern's, the next node is the one on its
// path, with no look-up and no test of what the byte is.  The trie has room
// for them (make_room).  With kStopBehind, a byte that ends a token lies
// somewhere behind text (the file's last byte is one): the letters along
// the path, which change nothing, are read up to it with no test of the
// room, and read again with one when they reach beyond it.
template <bool kStopBehind>
void walk_token(LevelReader& reader, const char* text, std::size_t room, WalkedToken& walked) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t shared = reader.path_length;
  std::uint32_t node = 0;
  std::size_t letter = 0;
  char* values = walked.values;
  values[0] = '0';
  std::size_t at = 0;
  unsigned char c = 0;
  // Along the last pattern's path.
  for (;; at++) {
    if constexpr (!kStopBehind) {
      if (at == room)
        goto along_path;
    }
    c = bytes[at];
    if (letter < shared && c == reader.path_bytes[letter]) {
      node = reader.path_nodes[letter++];
      values[letter] = '0';
      continue;
    }
    TokenByte kind = kTokenBytes[c];
    if (kind == TokenByte::digit) {
      values[letter] = static_cast<char>(c);
      continue;
    }
    if constexpr (kStopBehind) {
      if (at >= room) {
        walk_token<false>(reader, text, room, walked);
        return;
      }
    }
    if (kind != TokenByte::letter)
      goto along_path;
    break;
  }
  // Off it: each letter a node looked up or made.
  for (;;) {
    node = trie_child(reader, node, c);
    reader.path_bytes[letter] = c;
    reader.path_nodes[letter++] = node;
    values[letter] = '0';
    for (;;) {
      if (++at == room)
        goto done;
      c = bytes[at];
      TokenByte kind = kTokenBytes[c];
      if (kind == TokenByte::letter)
        break;
      if (kind != TokenByte::digit)
        goto done;
      values[letter] = static_cast<char>(c);
    }
  }
done:
  reader.path_length = letter;
along_path:
  // A pattern that keeps to the path leaves it whole: the nodes of the
  // longer pattern's letters behind it are still theirs.
  walked.stop = at;
  walked.letter_count = letter;
  walked.node = node;
}

// Where the token that reaches from at on ends in text: at its first
// blank, line end or NUL.
std::size_t token_end(std::string_view text, std::size_t at) {
  while (at < text.size() && kTokenBytes[static_cast<unsigned char>(text[at])] < TokenByte::end)
    at++;
  return at;
}

// Makes room in reader and level for one more pattern of the level, whose
// bytes left in the file are bytes: its trie nodes, a letter each at most,
// and its values (make_room below).  The first pattern makes room for many.
[[gnu::noinline]] void grow_room(LevelReader& reader, DicLevel& level, std::size_t bytes) {
  if (reader.digits.empty()) {
    reader.nodes.resize(bytes / 3 + kDicLinePiece + 1);
    level.matches.resize(bytes / 7 + 1);
    reader.digits.resize(bytes / 2 + kValueRoom);
  }
  if (level.matches.size() <= reader.match_count)
    level.matches.resize(2 * level.matches.size());
  if (reader.nodes.size() < reader.node_count + kDicLinePiece)
    reader.nodes.resize(2 * reader.nodes.size() + kDicLinePiece);
  if (reader.digits.size() < reader.digit_count + kValueRoom)
    reader.digits.resize(2 * reader.digits.size() + kValueRoom);
  reader.node_limit = reader.nodes.size() - kDicLinePiece;
  reader.digit_limit = reader.digits.size() - kValueRoom;
  reader.match_limit = level.matches.size() - 1;
}

inline void make_room(LevelReader& reader, DicLevel& level, std::size_t bytes) {
  if (reader.node_count > reader.node_limit || reader.digit_count > reader.digit_limit ||
      reader.match_count > reader.match_limit)
    grow_room(reader, level, bytes);
}

// Values as libhyphen keeps a standard pattern's: its leading zeros dropped.
std::string_view without_leading_zeros(std::string_view values) {
  std::size_t first = 0;
  while (first < values.size() && values[first] == '0')
    first++;
  return values.substr(first);
}

// What libhyphen sees of a line piece: the bytes before its first NUL.
// The pattern lines, most of the file, need not be searched for one: their
// token's scan stops at a NUL.
std::string_view before_nul(std::string_view piece) {
  return piece.substr(0, piece.find('\0'));
}

void note(DicFile& file, DicNoteKind kind, std::uint32_t line, std::string message) {
  file.notes.push_back({kind, line, std::move(message)});
}

// Reads the change of a non-standard pattern, its token's bytes behind the
// "/" at slash, into match, noting what libhyphen makes of a malformed
// one; returns the change's text.  Kept out of the common path.
[[gnu::noinline]] std::string_view read_change(DicFile& file, std::string_view token,
                                               std::size_t slash, std::string_view letters,
                                               std::string_view values, std::uint32_t line,
                                               DicMatch& match) {
  std::string_view written = token.substr(0, slash);
  std::string_view change = token.substr(slash + 1);
  std::size_t comma = change.find(',');
  std::string_view replacement = change.substr(0, comma);
  if (comma == std::string_view::npos) {
    match.change_start = 0;
    match.change_cut = static_cast<std::int16_t>(written.size());
    note(file, DicNoteKind::malformed, line,
         "non-standard pattern '" + std::string(token) +
             "' has no start and cut: libhyphen changes from its first letter on, as many "
             "bytes as the pattern has characters with its digits (" +
             std::to_string(written.size()) + ")");
  } else {
    std::string_view numbers = change.substr(comma + 1);
    std::size_t second = numbers.find(',');
    int start = read_number(numbers.substr(0, second));
    int cut = second == std::string_view::npos ? static_cast<int>(letters.size()) - (start - 1)
                                               : read_number(numbers.substr(second + 1));
    if (second == std::string_view::npos) {
      note(file, DicNoteKind::malformed, line,
           "non-standard pattern '" + std::string(token) + "' has no cut after its start");
    }
    // The start counts the letters behind a word's starting dot.
    int dot = !letters.empty() && letters[0] == '.' ? 1 : 0;
    std::string_view body = letters.substr(static_cast<std::size_t>(dot));
    if (start < 1 || cut < 0 ||
        static_cast<std::size_t>(start - 1) + static_cast<std::size_t>(cut) > body.size()) {
      note(file, DicNoteKind::malformed, line,
           "non-standard pattern '" + std::string(token) + "': start " + std::to_string(start) +
               " and cut " + std::to_string(cut) + " reach beyond its letters");
    }
    if (file.utf8 && start >= 1 && cut >= 0) {
      std::size_t from = dic_character_offset(body, start - 1);
      std::size_t to = dic_character_offset(body.substr(from), cut);
      match.change_start = static_cast<std::int16_t>(static_cast<int>(from) + dot);
      match.change_cut = static_cast<std::int16_t>(to);
    } else {
      match.change_start = static_cast<std::int16_t>(start - 1 + dot);
      match.change_cut = static_cast<std::int16_t>(cut);
    }
  }
  if (replacement.find('=') == std::string_view::npos) {
    note(file, DicNoteKind::malformed, line,
         "non-standard pattern '" + std::string(token) +
             "': its change has no '=', so the hyphen is lost from the word");
  }
  bool odd = false;
  for (char v : values)
    odd = odd || ((v - '0') & 1) != 0;
  if (!odd) {
    note(file, DicNoteKind::malformed, line,
         "non-standard pattern '" + std::string(token) +
             "' has no odd value: its change is never made");
  }
  return replacement;
}

// Notes a pattern of the letters of an earlier one, which it replaces.
[[gnu::noinline]] void note_duplicate(DicFile& file, const LevelReader& reader,
                                      const DicMatch& earlier, std::string_view token,
                                      std::string_view values, std::string_view replacement,
                                      std::uint32_t line) {
  std::string_view earlier_digits =
      std::string_view(reader.digits.data() + earlier.digits_offset, earlier.digits_length);
  std::string_view earlier_replacement =
      earlier.replacement < 0
          ? std::string_view()
          : std::string_view(reader.text_start + earlier.replacement, earlier.replacement_length);
  std::string_view earlier_text(reader.text_start + earlier.text_offset, earlier.text_length);
  // Patterns of the same letters have as many values: without their
  // leading zeros they are the same when they were.
  bool same = without_leading_zeros(earlier_digits) == without_leading_zeros(values) &&
              earlier_replacement == replacement;
  note(file, DicNoteKind::duplicate, line,
       "pattern '" + std::string(token) + "' has the letters of '" + std::string(earlier_text) +
           "' at line " + std::to_string(earlier.line) +
           (same ? ": a duplicate" : ": libhyphen keeps this one, the earlier is lost"));
}

// The first of a walked token's values that is not 0, its value count when
// there is none: where a standard pattern's values start as libhyphen keeps
// them.  The values are looked at 8 at a time; what lies behind them can
// stop the search only beyond them, and the zero bytes from a piece's end
// on stop it.
std::size_t first_value(const WalkedToken& walked) {
  std::size_t value_count = walked.letter_count + 1;
  std::size_t first = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    for (;;) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, walked.values + first, sizeof eight);
      if (eight != kZeros) {
        first += static_cast<std::size_t>(std::countr_zero(eight ^ kZeros)) / 8;
        break;
      }
      first += 8;
    }
  } else {
    while (walked.values[first] == '0')
      first++;
  }
  return std::min(first, value_count);
}

// Reads one pattern token, its letters and values walked, into level's
// matches and digits (made room for); returns whether it is non-standard.
// The token lies in the level's text, its "/" at slash (its size when it
// has none).  A pattern of the letters of an earlier one takes its place.
// add_pattern below reads the common one, standard and new, itself.
[[gnu::noinline]] bool read_pattern(DicFile& file, LevelReader& reader, DicLevel& level,
                                    std::string_view token, std::size_t slash,
                                    const WalkedToken& walked, std::uint32_t line) {
  DicMatch match;
  match.line = line;
  bool nonstandard = false;
  std::string_view replacement;
  std::string_view letters(reinterpret_cast<const char*>(reader.path_bytes), walked.letter_count);
  std::string_view values(walked.values, walked.letter_count + 1);
  if (slash < token.size()) {
    nonstandard = true;
    replacement = read_change(file, token, slash, letters, values, line, match);
  }
  std::string_view digits = values;
  if (!nonstandard) {
    digits = values.substr(first_value(walked));
  }
  match.digits_offset = static_cast<std::uint32_t>(reader.digit_count);
  match.digits_length = static_cast<std::uint16_t>(digits.size());
  // The room holds a whole piece's values: copying as many is one move of
  // a known size, and what lies behind this pattern's is written over.
  std::memcpy(reader.digits.data() + reader.digit_count, digits.data(), kDicLinePiece + 1);
  static_assert(kDicLinePiece + 1 <= kValueRoom);
  reader.digit_count += digits.size();
  if (nonstandard) {
    match.replacement = static_cast<std::int32_t>(replacement.data() - reader.text_start);
    match.replacement_length = static_cast<std::uint16_t>(replacement.size());
  }
  match.text_offset = static_cast<std::uint32_t>(token.data() - reader.text_start);
  match.text_length = static_cast<std::uint16_t>(token.size());
  std::uint32_t& standing = reader.nodes[walked.node].pattern;
  if (standing == 0) {
    level.matches[reader.match_count++] = match;
    standing = static_cast<std::uint32_t>(reader.match_count);
    return nonstandard;
  }
  // The earlier pattern's digits stay in the table, unused.
  DicMatch& earlier = level.matches[standing - 1];
  note_duplicate(file, reader, earlier, token, values, replacement, line);
  earlier = match;
  return nonstandard;
}

// A pattern read, as read_pattern reads it, and counted.
inline void add_pattern(DicFile& file, LevelReader& reader, DicLevel& level, std::string_view token,
                        std::size_t slash, const WalkedToken& walked, std::uint32_t line) {
  file.pattern_count++;
  std::uint32_t& standing = reader.nodes[walked.node].pattern;
  if (slash < token.size() || standing != 0) {
    if (read_pattern(file, reader, level, token, slash, walked, line))
      file.nonstandard_count++;
    return;
  }
  // A standard pattern's values without their leading zeros.
  std::size_t value_count = walked.letter_count + 1;
  std::size_t first = first_value(walked);
  std::size_t length = value_count - first;
  // Copied 32 bytes at a time, most patterns' in one: the room and the
  // values have space behind.
  const char* from = walked.values + first;
  char* to = reader.digits.data() + reader.digit_count;
  std::memcpy(to, from, 32);
  for (std::size_t done = 32; done < length; done += 32)
    std::memcpy(to + done, from + done, 32);
  // The match's other fields are as made ahead: no change.
  DicMatch& match = level.matches[reader.match_count++];
  match.line = line;
  match.digits_offset = static_cast<std::uint32_t>(reader.digit_count);
  match.digits_length = static_cast<std::uint16_t>(length);
  match.text_offset = static_cast<std::uint32_t>(token.data() - reader.text_start);
  match.text_length = static_cast<std::uint16_t>(token.size());
  reader.digit_count += length;
  standing = static_cast<std::uint32_t>(reader.match_count);
}

[[gnu::noinline]] void note_hash_line(DicFile& file, std::string_view token, std::uint32_t line) {
  std::string message = "'";
  message += token;
  message +=
      "': libhyphen takes a line starting with '#' for a pattern, not a comment (comments start "
      "with '%')";
  note(file, DicNoteKind::malformed, line, std::move(message));
}

// The target of the transition by byte from the first of state f and its
// fallbacks that has one, -1 for none: where a child's fallback lies when
// its parent's fallback has no transition by its byte.
std::int32_t deeper_fallback(const DicState* states, const DicTransition* transitions,
                             const std::int32_t* from_root, std::int32_t f, unsigned char byte) {
  for (; f >= 0; f = states[f].fallback) {
    if (f == 0)
      return from_root[byte];
    const DicTransition* t = transitions + states[f].first_transition;
    const DicTransition* last = t + states[f].transition_count;
    while (t != last && t->byte < byte)
      t++;
    if (t != last && t->byte == byte)
      return static_cast<std::int32_t>(t->target);
  }
  return -1;
}

// Builds a level's automaton from its patterns in one breadth-first pass
// over the trie: the states are its nodes in that order, each one's
// transitions sorted by byte, and each one's fallback the state of its
// longest proper suffix that is one, reached from its parent's fallback
// (a state met before) by its byte; a state's match is its node's.  The
// tables are sized first and written through their own pointers; the
// level's digits are those written.
void build_level(const LevelReader& reader, DicLevel& level) {
  level.digits.assign(reader.digits.data(), reader.digit_count);
  level.matches.resize(reader.match_count);
  std::size_t node_count = reader.node_count;
  const TrieNode* nodes = reader.nodes.data();
  // The trie node of each state.
  auto order = std::make_unique_for_overwrite<std::uint32_t[]>(node_count);
  level.states.assign(node_count, DicState());
  level.transitions.resize(node_count - 1);
  std::uint32_t* queue = order.get();
  DicState* states = level.states.data();
  DicTransition* transitions = level.transitions.data();
  // The root's transitions, found at once: most fallbacks end there.
  std::int32_t from_root[256];
  std::uint32_t queued = 1;
  queue[0] = 0;
  for (int byte = 0; byte < 256; byte++) {
    from_root[byte] = -1;
    if (reader.root_children[byte] != 0) {
      from_root[byte] = static_cast<std::int32_t>(queued);
      transitions[queued - 1] = {static_cast<unsigned char>(byte), queued};
      queue[queued] = reader.root_children[byte];
      states[queued].fallback = 0;
      queued++;
    }
  }
  states[0].match = static_cast<std::int32_t>(nodes[0].pattern) - 1;
  states[0].transition_count = queued - 1;
  std::uint32_t transition_count = queued - 1;
  for (std::uint32_t at = 1; at < queued; at++) {
    const TrieNode& node = nodes[queue[at]];
    DicState& state = states[at];
    std::int32_t parent_fallback = state.fallback;
    state.first_transition = transition_count;
    state.match = static_cast<std::int32_t>(node.pattern) - 1;
    std::uint32_t c = node.child;
    if (c == 0)
      continue;  // a leaf, most of the states
    // The children come in the order of their bytes, as the transitions of
    // the parent's fallback do: one walk along those serves them all.  The
    // values are taken into locals first, since the tables' stores could
    // otherwise change them for the compiler.
    const DicState fallback_state = states[parent_fallback];
    const DicTransition* along = transitions + fallback_state.first_transition;
    const DicTransition* along_end = along + fallback_state.transition_count;
    std::uint32_t first_transition = transition_count;
    do {
      const TrieNode child = nodes[c];
      unsigned char byte = child.byte;
      std::uint32_t target = queued++;
      queue[target] = c;
      transitions[transition_count++] = {byte, target};
      std::int32_t fallback = -1;
      if (parent_fallback == 0) {
        fallback = from_root[byte];
      } else {
        while (along != along_end && along->byte < byte)
          along++;
        if (along != along_end && along->byte == byte)
          fallback = static_cast<std::int32_t>(along->target);
        if (fallback < 0) {
          fallback = deeper_fallback(states, transitions, from_root, fallback_state.fallback, byte);
        }
      }
      states[target].fallback = std::max(fallback, 0);
      c = child.sibling;
    } while (c != 0);
    states[at].transition_count = transition_count - first_transition;
  }
}

// libhyphen's own compound level, for a file of one level: it breaks a
// word at hyphens and apostrophes, the typographic ones too in UTF-8.
void own_compound_level(DicFile& file) {
  DicLevel& level = file.levels[0];
  level.texts = "1-1 1'1";
  if (file.utf8) {
    level.texts +=
        " 1\xE2\x80\x93"
        "1 1\xE2\x80\x99"
        "1";
  }
  LevelReader reader;
  reader.text_start = level.texts.data();
  WalkedToken walked;
  std::string_view rest = level.texts;
  while (!rest.empty()) {
    std::string_view token = rest.substr(0, rest.find(' '));
    make_room(reader, level, rest.size());
    walk_token<false>(reader, token.data(), token.size(), walked);
    read_pattern(file, reader, level, token, walked.stop, walked, 0);
    rest.remove_prefix(std::min(rest.size(), token.size() + 1));
  }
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

// Whether a line starting with byte c can be a pattern's.
constexpr std::array<bool, 256> pattern_line_starts() {
  std::array<bool, 256> starts{};
  for (int c = 0; c < 256; c++)
    starts[static_cast<std::size_t>(c)] = c != '\0' && c != '%' && (c < 'A' || c > 'Z');
  return starts;
}
constexpr std::array<bool, 256> kPatternLineStarts = pattern_line_starts();

// Reads the lines of bytes from at on that are the common kind, a pattern
// and its line feed, into level, up to a line of another kind or the end;
// at and line come to it.  When that line's first byte is a pattern's,
// its letters are walked already.  Returns whether a line was read.
bool read_pattern_lines(DicFile& file, LevelReader& reader, DicLevel& level, std::string_view bytes,
                        std::size_t& at, std::uint32_t& line, WalkedToken& walked) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  std::size_t here = at;
  bool stop_behind =
      size > 0 && kTokenBytes[static_cast<unsigned char>(bytes.back())] > TokenByte::digit;
  std::uint32_t number = line;
  while (here < size) {
    const char* start = data + here;
    auto first = static_cast<unsigned char>(*start);
    if (!kPatternLineStarts[first])
      break;
    std::size_t room = std::min(size - here, kDicLinePiece);
    make_room(reader, level, size - here);
    if (stop_behind) {
      walk_token<true>(reader, start, room, walked);
    } else {
      walk_token<false>(reader, start, room, walked);
    }
    std::size_t stop = walked.stop;
    if (stop == room || start[stop] != '\n')
      break;
    here += stop + 1;
    if (stop != 0) {
      std::string_view token(start, stop);
      if (first == '#')
        note_hash_line(file, token, number);
      add_pattern(file, reader, level, token, stop, walked, number);
    }
    number++;
  }
  bool read = here != at;
  at = here;
  line = number;
  return read;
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

namespace {

// Reads bytes as read_dic_file does; the levels' texts are taken from
// owner, the string that holds the bytes, when there is one, instead of
// copied.
bool read_dic(std::string_view bytes, DicFile& file, std::string* owner) {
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
    std::size_t room = std::min(bytes.size() - at, kDicLinePiece);
    const void* feed = std::memchr(bytes.data() + at, '\n', room);
    bool line_feed = feed != nullptr;
    std::size_t end =
        line_feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - bytes.data()) + 1
                  : at + room;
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
    return true;
  };

  std::string_view piece;
  std::uint32_t piece_line = 0;
  next_piece(piece, piece_line);
  piece = before_nul(piece);
  // libhyphen's charset ends at the line's first CR.
  std::string_view name = piece.substr(0, piece.find_first_of("\r\n"));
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

  // Each level's text is the file's bytes from where it starts; the
  // second's starts at NEXTLEVEL.
  LevelReader readers[2];
  readers[0].text_start = bytes.data();
  std::size_t second_start = bytes.size();
  WalkedToken walked;
  int level = 0;
  std::uint32_t next_level_line = 0;
  bool ended = false;
  while (at < bytes.size()) {
    if (ended) {
      next_piece(piece, piece_line);
      note(file, DicNoteKind::passed_over, piece_line,
           "after a second NEXTLEVEL: libhyphen reads no more of the file");
      // One note says it for the rest.
      break;
    }
    DicLevel& current = file.levels[level];
    LevelReader& reader = readers[level];
    if (read_pattern_lines(file, reader, current, bytes, at, line, walked))
      line_started = false;
    if (at == bytes.size())
      break;
    char first = bytes[at];
    // Only a line that starts with a capital can hold a keyword.
    bool capital = first >= 'A' && first <= 'Z';
    // A pattern's line that is not one of those: its letters are walked.
    bool walked_here = first != '\0' && first != '%' && !capital;
    next_piece(piece, piece_line);
    if (first == '\0' || first == '%')
      continue;
    if (capital)
      piece = before_nul(piece);
    if (capital && starts_with(piece, "LEFTHYPHENMIN")) {
      current.left = as_signed_byte(read_number(piece.substr(13)));
      reader.keyword_lines++;
    } else if (capital && starts_with(piece, "RIGHTHYPHENMIN")) {
      current.right = as_signed_byte(read_number(piece.substr(14)));
      reader.keyword_lines++;
    } else if (capital && starts_with(piece, "COMPOUNDLEFTHYPHENMIN")) {
      current.compound_left = as_signed_byte(read_number(piece.substr(21)));
      reader.keyword_lines++;
    } else if (capital && starts_with(piece, "COMPOUNDRIGHTHYPHENMIN")) {
      current.compound_right = as_signed_byte(read_number(piece.substr(22)));
      reader.keyword_lines++;
    } else if (capital && starts_with(piece, "NOHYPHEN")) {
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
    } else if (capital && starts_with(piece, "NEXTLEVEL")) {
      if (level == 1) {
        note(file, DicNoteKind::keyword_out_of_place, piece_line,
             "a second NEXTLEVEL: libhyphen has two levels and stops reading here");
        ended = true;
        continue;
      }
      if (reader.match_count == 0) {
        note(file, DicNoteKind::empty_level, piece_line,
             "NEXTLEVEL with no pattern before it: the compound level is empty");
      }
      level = 1;
      second_start = static_cast<std::size_t>(piece.data() - bytes.data());
      readers[1].text_start = piece.data();
      next_level_line = piece_line;
      file.next_level = true;
    } else {
      if (!walked_here) {
        make_room(reader, current, bytes.size() - at);
        walk_token<false>(reader, piece.data(), piece.size(), walked);
      }
      std::size_t slash = walked.stop;
      std::string_view token = piece.substr(0, token_end(piece, slash));
      std::size_t end = token.size();
      std::size_t rest = end;
      while (rest < piece.size() && ends_token(piece[rest]))
        rest++;
      if (rest < piece.size() && piece[rest] != '\0') {
        piece = before_nul(piece);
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
      if (token[0] == '#')
        note_hash_line(file, token, piece_line);
      if (reader.keyword_lines == 0 && token[0] >= 'A' && token[0] <= 'Z' &&
          token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos) {
        note(
            file, DicNoteKind::keyword_out_of_place, piece_line,
            "'" + std::string(token) + "' is no header keyword libhyphen knows; read as a pattern");
      }
      add_pattern(file, reader, current, token, slash, walked, piece_line);
    }
  }
  if (file.next_level && readers[1].match_count == 0) {
    note(file, DicNoteKind::empty_level, next_level_line,
         "NEXTLEVEL with no pattern after it: no word is hyphenated but at its compound breaks");
  }
  if (file.next_level) {
    file.levels[1].texts = std::string(bytes.substr(second_start));
    if (owner != nullptr) {
      file.levels[0].texts = std::move(*owner);
      file.levels[0].texts.resize(second_start);
    } else {
      file.levels[0].texts = std::string(bytes.substr(0, second_start));
    }
    build_level(readers[0], file.levels[0]);
    build_level(readers[1], file.levels[1]);
  } else {
    file.levels[1].left = file.levels[0].left;
    file.levels[1].right = file.levels[0].right;
    file.levels[1].compound_left = file.levels[0].compound_left;
    file.levels[1].compound_right = file.levels[0].compound_right;
    file.levels[1].no_hyphen = std::move(file.levels[0].no_hyphen);
    file.levels[1].matches = std::move(file.levels[0].matches);
    file.levels[1].texts = owner != nullptr ? std::move(*owner) : std::string(bytes);
    build_level(readers[0], file.levels[1]);
    file.levels[0] = DicLevel();
    own_compound_level(file);
  }
  return true;
}

}  // namespace

bool read_dic_file(std::string_view bytes, DicFile& file) {
  return read_dic(bytes, file, nullptr);
}

bool read_owned_dic_file(std::string&& bytes, DicFile& file) {
  return read_dic(bytes, file, &bytes);
}

}  // namespace libhyphen_rules
