// Compiling the pattern lines into a trie, and matching words with it.
#include "hyphenation/pattern_trie.h"

namespace {

constexpr std::uint16_t kNone = 0;
// Lines share their first letters with the line before them, as sorted
// pattern files do; so many levels of the last line's path are kept.
constexpr unsigned kPathMemory = 48;

// How the matching of a line is decided, once its letters are met.
enum class LineEnd : std::uint8_t {
  goes_on,  // 0x0D or below: the line occurs where the word goes on
  ends,     // ".": the line occurs where the word ends there
  never,    // any other byte from 0x0E up outside "0" to "z"
};

// The path of the line compiled last, to spare the hashing of the letters a
// line shares with it.
struct LastPath {
  unsigned length;
  unsigned char letters[kPathMemory];
  std::uint16_t nodes[kPathMemory];
};

// The counts of a compilation under way.  They live apart from the tables:
// the byte stores into those could change them as far as the compiler
// knows, so they would be read again after each one.
struct Compilation {
  PatternTrie& trie;
  unsigned node_count;
  unsigned effect_count;
  unsigned raise_count;
  LastPath last;
};

unsigned compile_line(const PatternText& text, unsigned s, unsigned root, unsigned first_letter,
                      Compilation& run);
unsigned add_child(Compilation& run, unsigned parent, unsigned char letter);
std::uint16_t find_child(const PatternTrie& trie, std::uint16_t parent, unsigned char letter);
unsigned slot_of(std::uint16_t parent, unsigned char letter);
void apply_effects(const PatternTrie& trie, std::uint16_t effect, unsigned at, GapValues& gaps);

}  // namespace

void compile_pattern_trie(const PatternText& text, const LetterIndex& index, PatternTrie& trie) {
  if (++trie.generation == 0) {
    // After 65,535 compilations in one run the stamps come round again.
    for (TrieSlot& slot : trie.slots)
      slot = TrieSlot{};
    trie.generation = 1;
  }
  for (unsigned root = 0; root < kTrieRoots; root++)
    trie.nodes[root] = TrieNode{};

  // The same lines as the scan, stepped over the same way: a line's end does
  // not depend on where its attempt stopped.  Root 0 takes the word-start
  // lines of the head, from the byte behind their "."; root L the lines of
  // letter L's range.
  Compilation run{trie, kTrieRoots, 1, 0, {}};
  for (unsigned root = 0; root < kTrieRoots; root++) {
    unsigned s = index.entries[root];
    unsigned end = root == 0 ? kPatternTextRoom + 1U : index.entries[root + 1];
    unsigned first_letter = root == 0 ? 0 : 'a' + root - 1;
    run.last.length = 0;
    while (s < end) {
      if (root == 0) {
        if (text.bytes[s] != '.')
          break;
        s++;
      }
      s = next_line(text, static_cast<std::uint16_t>(compile_line(text, s, root, first_letter, run)));
    }
  }
  trie.node_count = static_cast<std::uint16_t>(run.node_count);
  trie.effect_count = static_cast<std::uint16_t>(run.effect_count);
  trie.raise_count = static_cast<std::uint16_t>(run.raise_count);

  for (unsigned c = 0; c < 26; c++) {
    auto letter = static_cast<unsigned char>('a' + c);
    trie.start_nodes[c] = find_child(trie, 0, letter);
    std::uint16_t first = find_child(trie, static_cast<std::uint16_t>(c + 1), letter);
    trie.letter_nodes[c] = first;
    for (unsigned d = 0; d < 26; d++) {
      trie.pair_nodes[c][d] =
          first == kNone ? kNone : find_child(trie, first, static_cast<unsigned char>('a' + d));
    }
  }
}

bool trie_gap_values(const InputLine& word, const PatternTrie& trie, GapValues& gaps) {
  const unsigned char* w = word.text;
  unsigned length = 0;
  for (; w[length] != 0; length++) {
    if (static_cast<unsigned char>(w[length] - 'a') >= 26)
      return false;
  }
  // First the word-start lines from node 0 at position 0; then at each
  // position but the last the lines with no letter, those of one letter and
  // those of two, and a walk on from there.  One walking loop serves all.
  apply_effects(trie, length == 0 ? trie.nodes[0].dot_effects : trie.nodes[0].end_effects, 0, gaps);
  std::uint16_t node = length == 0 ? kNone : trie.start_nodes[w[0] - 'a'];
  unsigned at = 0;
  unsigned next = 1;
  unsigned p = 0;
  for (;;) {
    for (; node != kNone; next++) {
      const TrieNode& here = trie.nodes[node];
      if (next == length) {
        apply_effects(trie, here.dot_effects, at, gaps);
        break;
      }
      apply_effects(trie, here.end_effects, at, gaps);
      node = find_child(trie, node, w[next]);
    }
    for (;; p++) {
      if (p + 1 >= length)
        return true;
      unsigned c = w[p] - 'a';
      apply_effects(trie, trie.nodes[c + 1].end_effects, p, gaps);
      std::uint16_t first = trie.letter_nodes[c];
      if (first == kNone)
        continue;
      apply_effects(trie, trie.nodes[first].end_effects, p, gaps);
      node = trie.pair_nodes[c][w[p + 1] - 'a'];
      if (node != kNone)
        break;
    }
    at = p++;
    next = at + 2;
  }
}

namespace {

// Adds the line at s under root: a node for each of its letters and, at the
// last one, its raises; returns where the line's reading stopped, which lies
// within the line.  A letter range's line occurs only where its first letter
// is the range's own; others are left out.
unsigned compile_line(const PatternText& text, unsigned s, unsigned root, unsigned first_letter,
                      Compilation& run) {
  PatternTrie& trie = run.trie;
  LastPath& last = run.last;
  unsigned shared = last.length;
  unsigned node = root;
  unsigned depth = 0;
  unsigned passed = 0;  // bytes ":" to "`" so far, gaps as letters are
  const unsigned first_raise = run.raise_count;
  unsigned raise_count = first_raise;
  bool raising = true;  // apply_pattern's walk would not have stopped yet
  LineEnd end = LineEnd::never;
  const unsigned char* at = text.bytes + s;
  for (;; at++) {
    unsigned char c = *at;
    if (static_cast<unsigned char>(c - 'a') < 26) {
      if (depth < shared && last.letters[depth] == c) {
        node = last.nodes[depth];
      } else {
        // The last line's first letter was its range's own, so only a new
        // path can start with another.
        if (depth == 0 && first_letter != 0 && c != first_letter)
          break;
        node = add_child(run, node, c);
        if (node == kNone)
          break;
        if (depth < kPathMemory) {
          last.letters[depth] = c;
          last.nodes[depth] = static_cast<std::uint16_t>(node);
          shared = depth + 1;
        }
      }
      depth++;
    } else if (c <= 0x0D) {
      // The line end, most often LF, is checked for first among the rest.
      end = LineEnd::goes_on;
      break;
    } else if (static_cast<unsigned char>(c - '1') < 9) {
      unsigned offset = depth + passed;
      if (raising && offset < kGapCount && raise_count < kTrieRaiseRoom) {
        trie.raises[raise_count++] = {static_cast<std::uint8_t>(offset),
                                      static_cast<std::uint8_t>(c - '0')};
      }
    } else if (c == '0') {
      raising = false;
    } else if (c > '9' && c < 'a') {
      passed += raising ? 1 : 0;
    } else {
      if (c == '.')
        end = LineEnd::ends;
      break;
    }
  }
  last.length = depth < shared ? depth : shared;
  auto stop = static_cast<unsigned>(at - text.bytes);
  if (end == LineEnd::never || raise_count == first_raise || run.effect_count >= kTrieEffectRoom)
    return stop;
  run.raise_count = raise_count;
  std::uint16_t& chain =
      end == LineEnd::goes_on ? trie.nodes[node].end_effects : trie.nodes[node].dot_effects;
  trie.effects[run.effect_count] = {chain, static_cast<std::uint16_t>(first_raise),
                                    static_cast<std::uint16_t>(raise_count - first_raise)};
  chain = static_cast<std::uint16_t>(run.effect_count++);
  return stop;
}

// Returns the child of parent for letter, adding it when there is none yet;
// kNone when the node table is full, which a text of its room never fills.
unsigned add_child(Compilation& run, unsigned parent, unsigned char letter) {
  PatternTrie& trie = run.trie;
  unsigned slot = slot_of(static_cast<std::uint16_t>(parent), letter);
  if (letter <= trie.nodes[parent].last_letter) {
    for (;; slot = (slot + 1) % kTrieSlotCount) {
      const TrieSlot& entry = trie.slots[slot];
      if (entry.generation != trie.generation)
        break;
      const TrieNode& node = trie.nodes[entry.node];
      if (node.parent == parent && node.letter == letter)
        return entry.node;
    }
  } else {
    // Sorted pattern files add each child behind its lower siblings: then
    // the highest letter so far tells at once that there is none to find.
    while (trie.slots[slot].generation == trie.generation)
      slot = (slot + 1) % kTrieSlotCount;
    trie.nodes[parent].last_letter = letter;
  }
  if (run.node_count >= kTrieNodeRoom)
    return kNone;
  unsigned child = run.node_count++;
  trie.nodes[child] = {static_cast<std::uint16_t>(parent), letter, 0, kNone, kNone};
  trie.slots[slot] = {static_cast<std::uint16_t>(child), trie.generation};
  return child;
}

// Returns the child of parent for letter, or kNone.
std::uint16_t find_child(const PatternTrie& trie, std::uint16_t parent, unsigned char letter) {
  for (unsigned slot = slot_of(parent, letter);; slot = (slot + 1) % kTrieSlotCount) {
    const TrieSlot& entry = trie.slots[slot];
    if (entry.generation != trie.generation)
      return kNone;
    const TrieNode& node = trie.nodes[entry.node];
    if (node.parent == parent && node.letter == letter)
      return entry.node;
  }
}

// The first hash slot to look at for the child of parent for letter.
unsigned slot_of(std::uint16_t parent, unsigned char letter) {
  std::uint32_t key = static_cast<std::uint32_t>(parent) << 5 | (letter & 0x1FU);
  return (key * 0x9E3779B1U) >> 16;
}

// Raises the gaps of a chain of lines that start at the word's position at.
void apply_effects(const PatternTrie& trie, std::uint16_t effect, unsigned at, GapValues& gaps) {
  for (; effect != kNone; effect = trie.effects[effect].next) {
    const TrieEffect& line = trie.effects[effect];
    for (unsigned r = line.first_raise; r < line.first_raise + line.raise_count; r++)
      raise_gap(gaps, at + trie.raises[r].offset, trie.raises[r].value);
  }
}

}  // namespace
