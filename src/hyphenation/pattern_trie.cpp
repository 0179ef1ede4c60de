// Compiling the pattern lines into a trie, and matching words with it.
#include "hyphenation/pattern_trie.h"

#include <bit>
#include <cstring>

namespace hyphtest {

namespace {

constexpr std::uint16_t kNone = 0;
constexpr unsigned kStartRoot = 0;
constexpr unsigned char kLastEntryLetter = 'z';
constexpr std::uint32_t kNodeBytes = sizeof(TrieNode);

// The counts of a compilation under way.  They live apart from the tables:
// the stores into those could change them as far as the compiler knows, so
// they would be read again after each one.
struct Compilation {
  PatternTrie& trie;
  unsigned node_count;
  unsigned effect_count;
  unsigned raise_count;
};

// Where the one pass stands between its loops over common lines: the next
// line, the node of the current range's own letter, and the counts.
struct CommonLines {
  const unsigned char* text;
  const unsigned char* at;
  TrieNode* own;
  unsigned own_letter;
  unsigned node_count;
  unsigned effect_count;
  unsigned raise_count;
};

Compilation start_compilation(PatternTrie& trie);
void finish_compilation(PatternTrie& trie, unsigned node_count, unsigned effect_count,
                        unsigned raise_count);
unsigned compile_line(const PatternText& text, unsigned s, unsigned root, Compilation& run);
const unsigned char* compile_rare_bytes(Compilation& run, const unsigned char* at, unsigned& node,
                                        unsigned depth, unsigned& raise_count);
template <bool kHead>
[[gnu::noinline]] void compile_common_lines(PatternTrie& trie, CommonLines& lines);
unsigned add_child(Compilation& run, unsigned parent, unsigned letter);
unsigned child_index(const TrieNode& node, unsigned letter);
TrieNode* node_at(TrieNode* nodes, std::size_t offset);
const TrieNode* node_at(const TrieNode* nodes, std::size_t offset);
void store_raise(GapRaise* raise, unsigned offset, unsigned value);
unsigned letters_length(const InputLine& word);
void walk(const PatternTrie& trie, const unsigned char* w, std::uint32_t node, unsigned next,
          unsigned at, GapValues& gaps);
void apply_effects(const PatternTrie& trie, std::uint16_t effect, unsigned at, GapValues& gaps);

}  // namespace

void compile_pattern_trie(const PatternText& text, const LetterIndex& index, PatternTrie& trie) {
  // The same lines as the scan, stepped over the same way: a line's end does
  // not depend on where its attempt stopped.  Root 0 takes the word-start
  // lines of the head, from the byte behind their "."; root L the lines of
  // letter L's range.
  Compilation run = start_compilation(trie);
  for (unsigned s = 0; text.bytes[s] == '.';)
    s = compile_line(text, s + 1, kStartRoot, run);
  for (unsigned root = 1; root < kTrieRoots; root++) {
    for (unsigned s = index.entries[root]; s < index.entries[root + 1];)
      s = compile_line(text, s, root, run);
  }
  finish_compilation(trie, run.node_count, run.effect_count, run.raise_count);
}

bool index_and_compile_patterns(const PatternText& text, std::uint16_t length, LetterIndex& index,
                                PatternTrie& trie) {
  // The index steps from a line to the next from the line's second byte,
  // the scan from its first: they part only at a line that begins with its
  // line end.  Up to such a line, both are done in one pass here.  The
  // common lines go through loops of their own; this one takes the others,
  // a line at a time.
  Compilation run = start_compilation(trie);
  index.entries[0] = 0;
  index.entries[kTrieRoots] = length;
  CommonLines lines{text.bytes,     text.bytes,       nullptr,        0x100,
                    run.node_count, run.effect_count, run.raise_count};
  for (;;) {
    compile_common_lines<true>(trie, lines);
    if (*lines.at != '.')
      break;
    run.node_count = lines.node_count;
    run.effect_count = lines.effect_count;
    run.raise_count = lines.raise_count;
    unsigned s = static_cast<unsigned>(lines.at - text.bytes);
    lines.at = text.bytes + compile_line(text, s + 1, kStartRoot, run);
    lines.node_count = run.node_count;
    lines.effect_count = run.effect_count;
    lines.raise_count = run.raise_count;
  }
  unsigned letter = 'a';
  unsigned root = kNone;
  bool complete = false;
  const unsigned char* const text_end = text.bytes + length;
  for (;;) {
    compile_common_lines<false>(trie, lines);
    if (lines.at >= text_end)
      break;
    unsigned s = static_cast<unsigned>(lines.at - text.bytes);
    run.node_count = lines.node_count;
    run.effect_count = lines.effect_count;
    run.raise_count = lines.raise_count;
    if (!complete) {
      if (text.bytes[s] <= 0x0A) {
        trie.nodes_written = run.node_count;
        if (!build_letter_index(text, length, index))
          return false;
        compile_pattern_trie(text, index, trie);
        return true;
      }
      bool started = false;
      for (unsigned char key = key_letter(text, static_cast<std::uint16_t>(s)); key >= letter;
           letter++) {
        started = true;
        root = letter - 'a' + 1;
        index.entries[root] = static_cast<std::uint16_t>(s);
        lines.own_letter = letter;
        unsigned child = child_index(trie.nodes[root], letter - 'a');
        if (child == kNone)
          child = add_child(run, root, letter - 'a');
        lines.own = trie.nodes + child;
        // The index is complete; every line from here on belongs to "z".
        if (letter == kLastEntryLetter) {
          complete = true;
          break;
        }
      }
      // The line that starts a range is most often a common one of it.
      if (started) {
        lines.node_count = run.node_count;
        continue;
      }
    }
    s = root == kNone ? next_line(text, static_cast<std::uint16_t>(s))
                      : compile_line(text, s, root, run);
    lines.at = text.bytes + s;
    lines.node_count = run.node_count;
    lines.effect_count = run.effect_count;
    lines.raise_count = run.raise_count;
  }
  finish_compilation(trie, lines.node_count, lines.effect_count, lines.raise_count);
  return complete;
}

bool trie_gap_values(const InputLine& word, const PatternTrie& trie, GapValues& gaps) {
  const unsigned char* w = word.text;
  unsigned length = letters_length(word);
  if (length >= sizeof word.text || w[length] != 0)
    return false;
  // First the word-start lines from node 0 at position 0; then at each
  // position but the last the lines of that position's letter.
  const TrieNode& start = trie.nodes[kStartRoot];
  if (length == 0) {
    apply_effects(trie, start.dot_effects, 0, gaps);
    return true;
  }
  apply_effects(trie, start.end_effects, 0, gaps);
  walk(trie, w, start.children[w[0] - 'a'], 1, 0, gaps);
  for (unsigned p = 0; p + 1 < length; p++) {
    unsigned c = w[p] - 'a';
    apply_effects(trie, trie.letter_effects[c], p, gaps);
    walk(trie, w, trie.pair_nodes[c][w[p + 1] - 'a'], p + 2, p, gaps);
  }
  return true;
}

namespace {

// Empties the nodes of the last compilation and the counts, so that a
// compilation never sees what an earlier one left.
Compilation start_compilation(PatternTrie& trie) {
  // A trie that was never compiled is all zero already.
  std::memset(trie.nodes, 0, trie.nodes_written * sizeof(TrieNode));
  trie.nodes_written = 0;
  return Compilation{trie, kTrieRoots, 1, 0};
}

// Marks where the last effect's raises end, notes the nodes written and
// the first two steps of the walks from each letter's root.
void finish_compilation(PatternTrie& trie, unsigned node_count, unsigned effect_count,
                        unsigned raise_count) {
  trie.effects[effect_count].first_raise = static_cast<std::uint16_t>(raise_count);
  trie.nodes_written = node_count;
  for (unsigned c = 0; c < 26; c++) {
    unsigned first = child_index(trie.nodes[c + 1], c);
    if (first == kNone) {
      trie.letter_effects[c] = kNone;
      std::memset(trie.pair_nodes[c], 0, sizeof trie.pair_nodes[c]);
    } else {
      trie.letter_effects[c] = trie.nodes[first].end_effects;
      std::memcpy(trie.pair_nodes[c], trie.nodes[first].children, sizeof trie.pair_nodes[c]);
    }
  }
}

// Adds the line at s under root: a node for each of its letters and, at the
// last one, its raises; returns where the next line begins.  A letter
// range's line occurs only where its first letter is the range's own; the
// others hang on other children of the root, which no walk visits.
unsigned compile_line(const PatternText& text, unsigned s, unsigned root, Compilation& run) {
  PatternTrie& trie = run.trie;
  const unsigned char* const start = text.bytes + s;
  const unsigned char* at = start;
  unsigned node = root;
  const unsigned first_raise = run.raise_count;
  unsigned raise_count = first_raise;
  // Letters and the digits "1" to "9" make up nearly every line; each digit
  // lands on the gap behind the letters so far, the bytes less the digits.
  unsigned digits = 0;
  for (;; at++) {
    unsigned letter = static_cast<unsigned>(*at) - 'a';
    if (letter < 26) {
      unsigned child = child_index(trie.nodes[node], letter);
      if (child == kNone) {
        child = add_child(run, node, letter);
        if (child == kNone)
          break;
      }
      node = child;
      continue;
    }
    unsigned value = static_cast<unsigned>(*at) - '0';
    if (value - 1 >= 9)
      break;
    unsigned offset = static_cast<unsigned>(at - start) - digits++;
    if (offset < kGapCount && raise_count < kTrieRaiseRoom)
      store_raise(trie.raises + raise_count++, offset, value);
  }
  unsigned char c = *at;
  if (c > 0x0D && c != '.' && static_cast<unsigned>(c - 'a') >= 26)
    at = compile_rare_bytes(run, at, node, static_cast<unsigned>(at - start) - digits, raise_count);
  // The byte the reading stopped at decides; a letter there stopped it early.
  c = *at;
  unsigned stop = static_cast<unsigned>(at - text.bytes);
  // The next line begins behind the first line end from here on; most often
  // the reading stopped at it.
  unsigned next = c <= 0x0A ? stop + 1 : next_line(text, static_cast<std::uint16_t>(stop));
  bool goes_on = c <= 0x0D;
  if ((!goes_on && c != '.') || raise_count == first_raise ||
      run.effect_count + 1 >= kTrieEffectRoom)
    return next;
  if (node == root && root != kStartRoot) {
    // A line of no letter occurs wherever its range is tried, when the
    // word goes on: just as a line of the range's letter alone does.
    if (!goes_on)
      return next;
    unsigned letter = root - 1;
    node = child_index(trie.nodes[root], letter);
    if (node == kNone && (node = add_child(run, root, letter)) == kNone)
      return next;
  }
  std::uint16_t& chain = goes_on ? trie.nodes[node].end_effects : trie.nodes[node].dot_effects;
  trie.effects[run.effect_count] = {chain, static_cast<std::uint16_t>(first_raise)};
  chain = static_cast<std::uint16_t>(run.effect_count++);
  run.raise_count = raise_count;
  return next;
}

// Goes on reading a line from a byte other than a letter, a digit "1" to
// "9", ".", or a line end, with depth letters read so far; returns where it
// stopped.  A byte ":" to "`" takes up a gap as a letter does; a "0" ends
// apply_pattern's walk, so from there on every digit is kept beyond the
// last gap.
const unsigned char* compile_rare_bytes(Compilation& run, const unsigned char* at, unsigned& node,
                                        unsigned depth, unsigned& raise_count) {
  PatternTrie& trie = run.trie;
  unsigned passed = 0;
  for (;; at++) {
    unsigned char c = *at;
    if (static_cast<unsigned char>(c - 'a') < 26) {
      unsigned child = child_index(trie.nodes[node], c - 'a');
      if (child == kNone) {
        child = add_child(run, node, c - 'a');
        if (child == kNone)
          return at;
      }
      node = child;
      depth++;
    } else if (static_cast<unsigned char>(c - '1') < 9) {
      unsigned offset = depth + passed;
      if (offset < kGapCount && raise_count < kTrieRaiseRoom)
        store_raise(trie.raises + raise_count++, offset, c - '0');
    } else if (c == '0') {
      passed = kGapCount;
    } else if (c > '9' && c < 'a') {
      passed++;
    } else {
      return at;
    }
  }
}

// Compiles the common lines from lines.at on and stops at the first other
// line: with kHead the word-start lines, from the byte behind their ".";
// else the lines of a range whose key letter is the range's own.  A common
// line is of letters and digits "1" to "9" and ends in a line end or ".".
// No room needs testing: each byte of the text is read once here, and
// gives at most one node, one raise or the end of one line with effects,
// which takes two bytes at least.  The steps are written as jumps, so that
// the compiler keeps each value in one register all through; and apart from
// the caller, whose values would take registers too.
template <bool kHead>
[[gnu::noinline]] void compile_common_lines(PatternTrie& trie, CommonLines& lines) {
  TrieNode* const own = kHead ? trie.nodes : lines.own;
  const unsigned own_letter = kHead ? '.' : lines.own_letter;
  const unsigned char* p = lines.at;
  // The byte offset of the next node to add.  The counts are as wide as a
  // pointer, so that they index tables with no widening.
  std::size_t fresh = lines.node_count * std::size_t{kNodeBytes};
  std::size_t effect_count = lines.effect_count;
  std::size_t count = lines.raise_count;
  // A digit lands on the gap counted by the bytes from gap_base on, less
  // the digits among them; p is the last byte read.
  const unsigned char* gap_base;
  TrieNode* node;
  unsigned letter;
  std::uint32_t child;

line:
  // The raises of the line start at count; written where the next effect
  // would begin, as no other count needs keeping while the line is read.
  trie.effects[effect_count].first_raise = static_cast<std::uint16_t>(count);
  gap_base = p + (kHead ? 1 : 0);
  node = own;
  if (*p != own_letter) [[unlikely]] {
    if (kHead || static_cast<unsigned>(*p - '1') >= 9 || p[1] != own_letter)
      goto stop;
    store_raise(trie.raises + count++, 0, *p - '0');
    gap_base++;
    p++;
  }
next:
  p++;
  letter = *p - 'a';
  if (letter >= 26)
    goto no_letter;
  child = node->children[letter];
  if (child == kNone)
    goto new_node;
  node = node_at(trie.nodes, child);
  goto next;
new_node:
  // A new node has no children: every letter up to the next digit adds one
  // more.
  node->children[letter] = static_cast<std::uint32_t>(fresh);
  node = node_at(trie.nodes, fresh);
  fresh += kNodeBytes;
  p++;
  letter = *p - 'a';
  if (letter < 26)
    goto new_node;
no_letter:
  // The byte is known from its letter: read again, it would be kept in one
  // more register all through the line.
  if (letter + 'a' - '1' < 9) {
    store_raise(trie.raises + count++, static_cast<unsigned>(p - gap_base), letter + 'a' - '0');
    gap_base++;
    goto next;
  }
  // Below "1", and signed, so that no sum is needed: a line end.
  if (static_cast<int>(letter) <= 0x0A - 'a') {
    p++;
    // A line of no digit adds an effect of no raises: rare, and cheaper
    // than a test on every line.
    trie.effects[effect_count].next = node->end_effects;
    node->end_effects = static_cast<std::uint16_t>(effect_count++);
    goto line;
  }
  {
    auto c = static_cast<unsigned char>(letter + 'a');
    if (c != '.' && c != 0x0D)
      goto odd_line;
    std::uint16_t& chain = c == '.' ? node->dot_effects : node->end_effects;
    while (*++p > 0x0A) {
    }
    p++;
    trie.effects[effect_count].next = chain;
    chain = static_cast<std::uint16_t>(effect_count++);
    goto line;
  }
odd_line:
  // Back to the line's start: behind the last line end before p, or the
  // text's first byte, as no other byte of the line can be a line end.
  while (p != lines.text && p[-1] > 0x0A)
    p--;
stop:
  lines.at = p;
  lines.node_count = static_cast<unsigned>(fresh / kNodeBytes);
  lines.effect_count = static_cast<unsigned>(effect_count);
  lines.raise_count = trie.effects[effect_count].first_raise;
}

// Adds a child of parent for letter ("a" is 0); returns it, or kNone when
// the node table is full, which a text of its room never fills.  Nodes
// behind the last one added are all zero.
unsigned add_child(Compilation& run, unsigned parent, unsigned letter) {
  if (run.node_count >= kTrieNodeRoom)
    return kNone;
  unsigned child = run.node_count++;
  run.trie.nodes[parent].children[letter] = child * kNodeBytes;
  return child;
}

// Returns the index of node's child for letter ("a" is 0), or kNone.
unsigned child_index(const TrieNode& node, unsigned letter) {
  return node.children[letter] / kNodeBytes;
}

// Returns the node at a child's byte offset in the table.
inline TrieNode* node_at(TrieNode* nodes, std::size_t offset) {
  return reinterpret_cast<TrieNode*>(reinterpret_cast<unsigned char*>(nodes) + offset);
}

inline const TrieNode* node_at(const TrieNode* nodes, std::size_t offset) {
  return reinterpret_cast<const TrieNode*>(reinterpret_cast<const unsigned char*>(nodes) + offset);
}

// Writes a raise with a single store where the system's byte order allows.
inline void store_raise(GapRaise* raise, unsigned offset, unsigned value) {
  if constexpr (std::endian::native == std::endian::little) {
    auto both = static_cast<std::uint32_t>(offset | value << 16);
    std::memcpy(raise, &both, sizeof both);
  } else {
    *raise = {static_cast<std::uint16_t>(offset), static_cast<std::uint16_t>(value)};
  }
}

// Returns the number of letters "a" to "z" at the start of the word; the
// word is of letters only when its zero byte stands there.  Eight bytes at a
// time where the byte order allows.
unsigned letters_length(const InputLine& word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101U;
  constexpr std::uint64_t kHighBits = kOnes * 0x80;
  unsigned at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // The room is whole words of eight bytes: no byte is left behind them.
    static_assert(sizeof word.text % sizeof(std::uint64_t) == 0);
    for (; at + sizeof(std::uint64_t) <= sizeof word.text; at += sizeof(std::uint64_t)) {
      std::uint64_t eight;
      std::memcpy(&eight, word.text + at, sizeof eight);
      // With the top bits cleared no sum carries into the next byte: the
      // top bit of each sum tells whether the byte is from "a", or above "z".
      std::uint64_t low = eight & ~kHighBits;
      std::uint64_t from_a = low + kOnes * (0x80 - 'a');
      std::uint64_t above_z = low + kOnes * (0x80 - 'z' - 1);
      std::uint64_t others = ~(from_a & ~above_z & ~eight) & kHighBits;
      if (others != 0)
        return at + static_cast<unsigned>(std::countr_zero(others)) / 8;
    }
    return at;
  } else {
    while (at < sizeof word.text && static_cast<unsigned char>(word.text[at] - 'a') < 26)
      at++;
    return at;
  }
}

// Walks from node, reached with the word's letters up to next, raising the
// gaps of the lines that end on the way for a start at the word's position
// at.
inline void walk(const PatternTrie& trie, const unsigned char* w, std::uint32_t node, unsigned next,
                 unsigned at, GapValues& gaps) {
  if (node == kNone)
    return;
  const unsigned char* letter = w + next;
  for (const TrieNode* here = node_at(trie.nodes, node);; letter++) {
    unsigned c = *letter;
    if (c == 0) {
      apply_effects(trie, here->dot_effects, at, gaps);
      return;
    }
    apply_effects(trie, here->end_effects, at, gaps);
    std::uint32_t child = here->children[c - 'a'];
    if (child == kNone)
      return;
    here = node_at(trie.nodes, child);
  }
}

// Raises the gaps of a chain of lines that start at the word's position at.
inline void apply_effects(const PatternTrie& trie, std::uint16_t effect, unsigned at,
                          GapValues& gaps) {
  if (effect == kNone) [[likely]]
    return;
  // The effect read into locals first: the stores into gaps could change
  // it, as far as the compiler knows.
  while (effect != kNone) {
    const TrieEffect line = trie.effects[effect];
    const GapRaise* raise = trie.raises + line.first_raise;
    const GapRaise* end = trie.raises + trie.effects[effect + 1].first_raise;
    for (; raise < end; raise++)
      raise_gap(gaps, at + raise->offset, raise->value);
    effect = line.next;
  }
}

}  // namespace

}  // namespace hyphtest
