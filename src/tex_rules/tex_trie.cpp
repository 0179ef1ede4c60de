// The trie of patterns as they are added: each pattern's letters walked
// down from the root, its digits kept at the node it ends at.
#include "tex_rules/tex_tables.h"
#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace utf8;

namespace tex_rules {

using namespace loading;

namespace {

// Where a pattern's text ends: at the end of the bytes (a pattern given
// alone, or the last of a list, which no white space or "%" follows), or
// in a list at the first white space or "%", which lies before the end of
// the bytes for certain: the bytes are then read without a test for their
// end.
enum class PatternEnd : std::uint8_t { item, list };

// A letter read from a pattern: its code (0 for none) and its bytes.
struct ReadLetter {
  std::uint32_t code;
  std::uint32_t length;
};

template <PatternEnd kEnd>
const unsigned char* add_pattern_at(TexPatternTables& set, const unsigned char* at,
                                    const unsigned char* end, std::uint32_t line,
                                    const unsigned char* source);
[[gnu::noinline]] ReadLetter read_letter(TexPatternTables& set, const unsigned char* at,
                                         const unsigned char* end, std::uint32_t line);
void keep_pattern(TexPatternTables& set, std::uint32_t node, const TexRaise* raises,
                  std::uint32_t raise_count, const unsigned char* text, std::size_t length,
                  std::uint32_t line, const unsigned char* source);
const unsigned char* source_holding(const TexPatternTables& set, const unsigned char* begin,
                                    const unsigned char* end);
[[gnu::noinline]] bool is_duplicate(TexPatternTables& set, std::uint32_t earlier_index,
                                    const TexRaise* raises, std::uint32_t raise_count,
                                    std::uint32_t line);
[[gnu::noinline]] void make_pattern_room(TexPatternTables& set);
std::uint32_t child_for(TexPatternTables& set, TexBuildNode* nodes, std::uint32_t node,
                        std::uint32_t code);
std::uint32_t find_child(const TexPatternTables& set, std::uint32_t node, std::uint32_t code);
std::uint64_t child_code_bit(std::uint32_t code);
[[gnu::noinline]] void hash_children(TexPatternTables& set, std::uint32_t node,
                                     std::uint32_t count);
std::size_t child_slot(const ChildSlots& slots, std::uint32_t node, std::uint32_t code);
void rehash_children(TexPatternTables& set, std::size_t slots);

[[gnu::noinline]] bool refuse_duplicate(TexPatternTables& set, std::uint32_t line,
                                        std::uint32_t earlier_line, bool same);

}  // namespace

bool tex_add_pattern(TexPatternSet& patterns, std::string_view text, std::uint32_t line) {
  TexPatternTables& set = patterns.tables();
  start_tables(set);
  if (set.finished)
    return refuse(set, line, "pattern added after the patterns were finished");
  const std::size_t problems = set.problems.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  add_pattern_at<PatternEnd::item>(set, bytes, bytes + text.size(), line,
                                   source_holding(set, bytes, bytes + text.size()));
  return set.problems.size() == problems;
}

bool tex_add_pattern_list(TexPatternSet& patterns, std::string_view list, std::uint32_t line) {
  TexPatternTables& set = patterns.tables();
  start_tables(set);
  if (set.finished)
    return refuse(set, line, "pattern added after the patterns were finished");
  const std::size_t problems = set.problems.size();
  const auto* at = reinterpret_cast<const unsigned char*>(list.data());
  const unsigned char* const end = at + list.size();
  const unsigned char* const source = source_holding(set, at, end);
  // Some one pattern for every seven bytes, in the files of hyph-utf8; the
  // texts need room only when they are not in the source.
  make_table_room(set, list.size() / 7, list.size());
  if (source == nullptr)
    make_text_room(set, list.size());
  // Every pattern that starts before the last white space or "%" ends
  // there at the latest.
  const unsigned char* ended_before = end;
  while (ended_before != at && set.pattern_bytes[ended_before[-1]] < kSeparatorMark)
    ended_before--;
  while (at != end) {
    const std::uint32_t code = set.pattern_bytes[*at];
    if (code < kSeparatorMark) {
      if (at >= ended_before) {
        // The last pattern, which the bytes end, is read as one given alone.
        add_pattern_at<PatternEnd::item>(set, at, end, line, source);
        break;
      }
      // It ends at a separator before the end; the usual one is taken at
      // once.
      at = add_pattern_at<PatternEnd::list>(set, at, end, line, source);
      if (*at == '\n') {
        line++;
        at++;
      }
    } else if (code == kCommentMark) {
      // A comment ends at its line end, a CR's too.
      while (at != end && *at != '\n' && *at != '\r')
        at++;
    } else {
      // A CR ends a line unless a LF follows, which ends it then.
      line += code == kLineEndMark || (*at == '\r' && (end - at == 1 || at[1] != '\n')) ? 1 : 0;
      at++;
    }
  }
  return set.problems.size() == problems;
}

void tex_expect_patterns(TexPatternSet& patterns, std::size_t count, std::size_t bytes) {
  TexPatternTables& set = patterns.tables();
  start_tables(set);
  make_text_room(set, bytes);
  make_table_room(set, count, bytes);
}

namespace loading {

// Makes room for about count more patterns of bytes bytes in all, but for
// their texts.
void make_table_room(TexPatternTables& set, std::size_t count, std::size_t bytes) {
  grow_room(set.patterns, set.patterns_used + count);
  // Some one digit for every three bytes, and one node for every four, in
  // the pattern files of hyph-utf8.
  grow_room(set.raises, set.raises_used + bytes / 3);
  grow_room(set.build_nodes, set.nodes_used + bytes / 4);
}

}  // namespace loading

namespace {

// Adds the pattern whose text starts at at, as tex_add_pattern does, and
// returns where its text ends: at end, or in a list at the first white
// space or "%" (kEnd).  As TeX reads \patterns, a digit stands in the gap
// in front of the next character, and the characters after the 63rd are
// dropped.  The letters are walked down the trie as they are read, by the
// last pattern's path as long as they are its letters: in a sorted file,
// most of them are.
template <PatternEnd kEnd>
const unsigned char* add_pattern_at(TexPatternTables& set, const unsigned char* at,
                                    const unsigned char* end, std::uint32_t line,
                                    const unsigned char* source) {
  constexpr bool kInList = kEnd == PatternEnd::list;
  const unsigned char* const text = at;
  TexRaise raises[kTexWordLetters + 1];
  std::size_t raise_count = 0;
  std::uint32_t node = 0;
  // The step of the next letter along the last pattern's path, and the
  // step the last digit stood in front of.
  TexPathStep* const first_step = set.last_steps;
  TexPathStep* const no_step = first_step + kTexWordLetters;
  TexPathStep* step = first_step;
  const TexPathStep* digit_step = nullptr;
  bool refused = false;
  if (set.patterns_in_room == 0)
    make_pattern_room(set);
  set.patterns_in_room--;
  TexBuildNode* const nodes = set.build_nodes.data();
  while (kInList || at != end) {
    const unsigned lead = *at;
    std::uint32_t code = set.pattern_bytes[lead];
    if (code - 1 < kDigitMark - 1) {
      at++;
    } else if (code - kDigitMark < kSeparatorMark - kDigitMark) {
      at++;
      if (step != no_step) {
        if (digit_step == step) {
          refuse(set, line, "two digits in a row");
          refused = true;
          break;
        }
        digit_step = step;
        if (code != kDigitMark) {
          raises[raise_count++] = {static_cast<std::uint8_t>(step - first_step),
                                   static_cast<std::uint8_t>(code - kDigitMark)};
        }
      }
      continue;
    } else if (kInList && code >= kSeparatorMark) {
      break;
    } else {
      // A character of two bytes, as the letters of most alphabets take,
      // is decoded here; any other and one met for the first time apart.
      code = 0;
      if (lead - 0xC2 <= 0xDF - 0xC2 && (kInList || end - at >= 2) && (at[1] & 0xC0) == 0x80)
        code = set.pattern_two_bytes[(lead & 0x1FU) << 6 | (at[1] & 0x3FU)];
      if (code != 0) {
        at += 2;
      } else {
        const ReadLetter letter = read_letter(set, at, end, line);
        if (letter.code == 0) {
          refused = true;
          break;
        }
        code = letter.code;
        at += letter.length;
      }
    }
    if (step != no_step) {
      if (step->code == code) {
        node = step->node;
      } else {
        node = child_for(set, nodes, node, code);
        *step = {code, node};
        step[1].code = 0;
      }
      step++;
    }
  }
  step->code = 0;
  const auto k = static_cast<std::size_t>(step - first_step);
  if (k >= 16)
    set.long_patterns = true;
  if (refused) {
    // The rest of the pattern is passed over.
    while (kInList && set.pattern_bytes[*at] < kSeparatorMark)
      at++;
    return at;
  }
  if (k == 0)
    return at;
  // A digit outside the word's edges has no gap to go to.
  const std::size_t first_raise =
      first_step[0].code == kTexEdgeCode && raise_count > 0 && raises[0].offset == 0 ? 1 : 0;
  if (first_step[k - 1].code == kTexEdgeCode && raise_count > first_raise &&
      raises[raise_count - 1].offset == k)
    raise_count--;
  keep_pattern(set, node, raises + first_raise,
               static_cast<std::uint32_t>(raise_count - first_raise), text,
               static_cast<std::size_t>(at - text), line, source);
  return at;
}

// The letter at at that the pattern_bytes and pattern_two_bytes tables do
// not know yet, or one of three bytes or more; code 0, with the problem
// recorded, when TeX would refuse it.
ReadLetter read_letter(TexPatternTables& set, const unsigned char* at, const unsigned char* end,
                       std::uint32_t line) {
  std::uint32_t code_point = 0;
  const int length = decode_utf8(
      std::string_view(reinterpret_cast<const char*>(at), static_cast<std::size_t>(end - at)), 0,
      code_point);
  const std::uint32_t code = length != 0 ? typed_letter_code(set, code_point) : 0;
  if (length == 0) {
    refuse(set, line, "invalid UTF-8");
  } else if (code == 0) {
    refuse_character(set, line, code_point);
  } else if (code == kNoCodeLeft) {
    refuse(set, line, "more than 65,534 letters");
  } else {
    return {code, static_cast<std::uint32_t>(length)};
  }
  return {0, 0};
}

// Keeps a pattern read at a node of the trie, with its nonzero digits; as
// TeX, refuses it when an earlier one with a digit had its letters.  One
// without digits counts for nothing once another of its letters is there:
// the later one with digits is matched in its place, a later one without
// is not matched at all.  Each stays among the patterns all the same, for
// its text, whose characters (those behind the 63rd too) are letters.
[[gnu::always_inline]] inline void keep_pattern(TexPatternTables& set, std::uint32_t node,
                                                const TexRaise* raises, std::uint32_t raise_count,
                                                const unsigned char* text, std::size_t length,
                                                std::uint32_t line, const unsigned char* source) {
  const std::uint32_t earlier = set.build_nodes[node].pattern;
  if (earlier != 0 && is_duplicate(set, earlier, raises, raise_count, line))
    return;
  const auto place = static_cast<std::uint32_t>(++set.patterns_used);
  if (earlier == 0 || raise_count != 0)
    set.build_nodes[node].pattern = place;
  TexPattern& pattern = set.patterns[place - 1];
  // A text in the adopted source, as every pattern of a file is, stays
  // there.
  if (source != nullptr) {
    pattern.text_begin = static_cast<std::uint32_t>(text - source) | kTexInSource;
  } else {
    pattern.text_begin =
        keep_text(set, std::string_view(reinterpret_cast<const char*>(text), length));
  }
  pattern.text_length = static_cast<std::uint32_t>(length);
  pattern.line = line;
  pattern.first_raise = static_cast<std::uint32_t>(set.raises_used);
  pattern.raise_count = raise_count;
  // Copied last, as a byte's store may alias any table's place; the room
  // behind the digits used holds the 8 that most patterns have at most.
  TexRaise* const to = set.raises.data() + set.raises_used;
  set.raises_used += raise_count;
  if (raise_count <= 8) {
    std::memcpy(to, raises, 8 * sizeof(TexRaise));
  } else {
    std::copy(raises, raises + raise_count, to);
  }
}

// The adopted source's first byte when it holds the bytes from begin to
// end, else null.
const unsigned char* source_holding(const TexPatternTables& set, const unsigned char* begin,
                                    const unsigned char* end) {
  const auto at =
      reinterpret_cast<std::uintptr_t>(begin) - reinterpret_cast<std::uintptr_t>(set.source.data());
  const auto length = static_cast<std::size_t>(end - begin);
  return length <= set.source.size() && at <= set.source.size() - length ? set.source.data()
                                                                         : nullptr;
}

// Tells whether a pattern is a duplicate of the earlier one of its letters
// (earlier_index, plus one), and refuses it then: when that one has a
// digit, whatever this one's digits, as TeX does.
bool is_duplicate(TexPatternTables& set, std::uint32_t earlier_index, const TexRaise* raises,
                  std::uint32_t raise_count, std::uint32_t line) {
  const TexPattern& earlier = set.patterns[earlier_index - 1];
  if (earlier.raise_count == 0)
    return false;
  bool same = earlier.raise_count == raise_count &&
              std::equal(raises, raises + raise_count, set.raises.begin() + earlier.first_raise,
                         [](const TexRaise& a, const TexRaise& b) {
                           return a.offset == b.offset && a.value == b.value;
                         });
  refuse_duplicate(set, line, earlier.line, same);
  return true;
}

// Makes sure the tables have room for one more pattern of 63 letters, and
// counts the patterns that surely fit.
void make_pattern_room(TexPatternTables& set) {
  grow_room(set.build_nodes, set.nodes_used + kTexWordLetters);
  grow_room(set.raises, set.raises_used + kTexWordLetters + 1);
  grow_room(set.patterns, set.patterns_used + 1);
  set.patterns_in_room = std::min({(set.build_nodes.size() - set.nodes_used) / kTexWordLetters,
                                   (set.raises.size() - set.raises_used) / (kTexWordLetters + 1),
                                   set.patterns.size() - set.patterns_used});
}

// The child of a node for a code, added when it is new, in the room behind
// the nodes used.  A node that comes to have many children has them put in
// the hash.
[[gnu::always_inline]] inline std::uint32_t child_for(TexPatternTables& set, TexBuildNode* nodes,
                                                      std::uint32_t node, std::uint32_t code) {
  TexBuildNode& parent = nodes[node];
  const std::uint64_t bit = child_code_bit(code);
  if ((parent.child_codes & bit) != 0) {
    if (std::uint32_t child = find_child(set, node, code); child != 0)
      return child;
  }
  const auto child = static_cast<std::uint32_t>(set.nodes_used++);
  nodes[child].next_sibling = parent.first_child;
  nodes[child].code = static_cast<std::uint16_t>(code);
  set.parent_nodes += parent.first_child == 0 ? 1 : 0;
  parent.first_child = child;
  parent.child_codes |= bit;
  parent.children++;
  if (parent.children > kListedChildren)
    hash_children(set, node, parent.children == kListedChildren + 1 ? parent.children : 1);
  return child;
}

// The child of a node for a code whose bit its child_codes has, or 0 when
// there is none (codes from 63 on share a bit): down the list of a node's
// children while it has few, else through the open hash.
std::uint32_t find_child(const TexPatternTables& set, std::uint32_t node, std::uint32_t code) {
  const TexBuildNode* nodes = set.build_nodes.data();
  if (nodes[node].children <= kListedChildren) {
    for (std::uint32_t child = nodes[node].first_child; child != 0;
         child = nodes[child].next_sibling) {
      if (nodes[child].code == code)
        return child;
    }
    return 0;
  }
  return set.child_slots[child_slot(set.child_slots, node, code)].child;
}

// The bit of a code in a build node's child_codes.
std::uint64_t child_code_bit(std::uint32_t code) {
  return std::uint64_t{1} << std::min<std::uint32_t>(code, 63);
}

// Puts a node's latest children (the first of its list) in the hash.
void hash_children(TexPatternTables& set, std::uint32_t node, std::uint32_t count) {
  if (2 * (set.hashed_children + count) >= set.child_slots.size())
    rehash_children(set, std::max<std::size_t>(1024, 2 * set.child_slots.size()));
  std::uint32_t child = set.build_nodes[node].first_child;
  for (std::uint32_t i = 0; i < count; i++) {
    std::uint32_t code = set.build_nodes[child].code;
    set.child_slots[child_slot(set.child_slots, node, code)] = {node, code, child};
    child = set.build_nodes[child].next_sibling;
  }
  set.hashed_children += count;
}

// The slot of a node's child for a code in the open hash: where it is, or
// the free slot where it goes.
std::size_t child_slot(const ChildSlots& slots, std::uint32_t node, std::uint32_t code) {
  const std::size_t mask = slots.size() - 1;
  std::uint64_t key = std::uint64_t{node} << 16 | code;
  auto slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15U) >> 32) & mask;
  while (slots[slot].child != 0 && (slots[slot].parent != node || slots[slot].code != code))
    slot = (slot + 1) & mask;
  return slot;
}

// Makes the open hash of children this many slots (a power of two, more
// than twice the nodes).
void rehash_children(TexPatternTables& set, std::size_t slots) {
  ChildSlots old = std::move(set.child_slots);
  set.child_slots = ChildSlots(slots);
  for (const TexChildSlot& slot : old) {
    if (slot.child != 0)
      set.child_slots[child_slot(set.child_slots, slot.parent, slot.code)] = slot;
  }
}

// Refuses a pattern whose letters an earlier one with a digit had, the
// same digits or other ones.
bool refuse_duplicate(TexPatternTables& set, std::uint32_t line, std::uint32_t earlier_line,
                      bool same) {
  const std::string earlier = std::to_string(earlier_line);
  if (same) {
    return refuse(set, line,
                  "the same pattern as on line " + earlier + " (TeX: \"Duplicate pattern\")");
  }
  return refuse(set, line, "the same letters as on line " + earlier + " with other digits");
}

}  // namespace

}  // namespace tex_rules
