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

// The path of the line compiled last: the letters a line shares with it need
// no search among the children.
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

unsigned compile_line(const PatternText& text, unsigned s, unsigned root, Compilation& run);
unsigned add_child(Compilation& run, unsigned parent, unsigned char letter);
std::uint16_t find_child(const PatternTrie& trie, std::uint16_t parent, unsigned char letter);
void fill_step_tables(PatternTrie& trie);
void apply_effects(const PatternTrie& trie, std::uint16_t effect, unsigned at, GapValues& gaps);

}  // namespace

void compile_pattern_trie(const PatternText& text, const LetterIndex& index, PatternTrie& trie) {
  for (unsigned root = 0; root < kTrieRoots; root++) {
    trie.nodes[root] = TrieNode{};
    trie.last_letters[root] = 0;
  }

  // The same lines as the scan, stepped over the same way: a line's end does
  // not depend on where its attempt stopped.  Root 0 takes the word-start
  // lines of the head, from the byte behind their "."; root L the lines of
  // letter L's range.
  Compilation run{trie, kTrieRoots, 1, 0, {}};
  for (unsigned root = 0; root < kTrieRoots; root++) {
    unsigned s = index.entries[root];
    unsigned end = root == 0 ? kPatternTextRoom + 1U : index.entries[root + 1];
    run.last.length = 0;
    while (s < end) {
      if (root == 0) {
        if (text.bytes[s] != '.')
          break;
        s++;
      }
      s = compile_line(text, s, root, run);
    }
  }

  fill_step_tables(trie);
}

bool trie_gap_values(const InputLine& word, const PatternTrie& trie, GapValues& gaps) {
  const unsigned char* w = word.text;
  unsigned length = 0;
  for (; w[length] != 0; length++) {
    if (static_cast<unsigned char>(w[length] - 'a') >= 26)
      return false;
  }
  // First the word-start lines from node 0 at position 0; then at each
  // position but the last the lines with no letter and those of one, two and
  // three letters, and a walk on from there.  One walking loop serves all.
  apply_effects(trie, length == 0 ? trie.nodes[0].dot_effects : trie.nodes[0].end_effects, 0, gaps);
  std::uint16_t node = kNone;
  unsigned at = 0;
  unsigned next = 1;
  unsigned p = 0;
  if (length > 0) {
    node = trie.start_nodes[w[0] - 'a'];
    if (node != kNone && length > 1) {
      const TrieNode& here = trie.nodes[node];
      apply_effects(trie, here.end_effects, 0, gaps);
      node = trie.start_pairs[w[0] - 'a'][w[1] - 'a'];
      next = 2;
    }
  }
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
      unsigned d = w[p + 1] - 'a';
      std::uint16_t second = trie.pair_nodes[c][d];
      if (second == kNone)
        continue;
      if (p + 2 == length) {
        apply_effects(trie, trie.nodes[second].dot_effects, p, gaps);
        continue;
      }
      apply_effects(trie, trie.nodes[second].end_effects, p, gaps);
      node = trie.triple_nodes[c][d][w[p + 2] - 'a'];
      if (node != kNone)
        break;
    }
    at = p++;
    next = at + 3;
  }
}

namespace {

// Adds the line at s under root: a node for each of its letters and, at the
// last one, its raises; returns where the next line begins.  A letter
// range's line occurs only where its first letter is the range's own; the
// others hang on other children of the root, which no walk visits.
unsigned compile_line(const PatternText& text, unsigned s, unsigned root, Compilation& run) {
  PatternTrie& trie = run.trie;
  LastPath& last = run.last;
  unsigned shared = last.length;
  unsigned node = root;
  unsigned depth = 0;
  // Bytes ":" to "`" so far, which take up gaps as letters do.  A "0" ends
  // apply_pattern's walk, and from there on this count keeps every later
  // digit beyond the last gap.
  unsigned passed = 0;
  const unsigned first_raise = run.raise_count;
  unsigned raise_count = first_raise;
  const unsigned char* at = text.bytes + s;
  for (;; at++) {
    unsigned char c = *at;
    if (static_cast<unsigned char>(c - 'a') < 26) {
      if (depth < shared && last.letters[depth] == c) {
        node = last.nodes[depth];
      } else {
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
      continue;
    }
    // The line end, most often LF, is looked for first among the rest.
    if (c <= 0x0D)
      break;
    if (static_cast<unsigned char>(c - '1') < 9) {
      unsigned offset = depth + passed;
      if (offset < kGapCount && raise_count < kTrieRaiseRoom) {
        trie.raises[raise_count++] = {static_cast<std::uint8_t>(offset),
                                      static_cast<std::uint8_t>(c - '0')};
      }
    } else if (c == '0') {
      passed = kGapCount;
    } else if (c > '9' && c < 'a') {
      passed++;
    } else {
      break;
    }
  }
  // The byte the reading stopped at decides; a letter there stopped it early.
  LineEnd end = *at <= 0x0D ? LineEnd::goes_on : *at == '.' ? LineEnd::ends : LineEnd::never;
  last.length = depth < shared ? depth : shared;
  // The next line begins behind the first line end from here on.  Most often
  // the reading stopped at it, and the byte is at hand: testing it here
  // saves next_line's load of it again on every line of the file.
  unsigned stop = *at <= 0x0A ? static_cast<unsigned>(at - text.bytes) + 1
                              : next_line(text, static_cast<std::uint16_t>(at - text.bytes));
  if (end == LineEnd::never || raise_count == first_raise || run.effect_count >= kTrieEffectRoom)
    return stop;
  run.raise_count = raise_count;
  std::uint16_t& chain =
      end == LineEnd::goes_on ? trie.nodes[node].end_effects : trie.nodes[node].dot_effects;
  trie.effects[run.effect_count] = {chain, static_cast<std::uint16_t>(first_raise),
                                    static_cast<std::uint16_t>(raise_count - first_raise), 0};
  chain = static_cast<std::uint16_t>(run.effect_count++);
  return stop;
}

// Returns the child of parent for letter, adding it when there is none yet;
// kNone when the node table is full, which a text of its room never fills.
unsigned add_child(Compilation& run, unsigned parent, unsigned char letter) {
  PatternTrie& trie = run.trie;
  if (letter <= trie.last_letters[parent]) {
    std::uint16_t found = find_child(trie, static_cast<std::uint16_t>(parent), letter);
    if (found != kNone)
      return found;
  } else {
    // Sorted pattern files add each child behind its lower siblings: then
    // the highest letter so far tells at once that there is none to find.
    trie.last_letters[parent] = letter;
  }
  if (run.node_count >= kTrieNodeRoom)
    return kNone;
  unsigned child = run.node_count++;
  TrieNode& above = trie.nodes[parent];
  trie.nodes[child] = {kNone, above.first_child, kNone, kNone};
  trie.letters[child] = letter;
  trie.last_letters[child] = 0;
  above.first_child = static_cast<std::uint16_t>(child);
  return child;
}

// Returns the child of parent for letter, or kNone.
std::uint16_t find_child(const PatternTrie& trie, std::uint16_t parent, unsigned char letter) {
  std::uint16_t child = trie.nodes[parent].first_child;
  while (child != kNone && trie.letters[child] != letter)
    child = trie.nodes[child].next_sibling;
  return child;
}

// Fills the tables of the walks' first steps from the finished trie.
void fill_step_tables(PatternTrie& trie) {
  for (std::uint16_t& node : trie.start_nodes)
    node = kNone;
  for (unsigned a = trie.nodes[0].first_child; a != kNone; a = trie.nodes[a].next_sibling) {
    unsigned first = trie.letters[a] - 'a';
    trie.start_nodes[first] = static_cast<std::uint16_t>(a);
    for (std::uint16_t& node : trie.start_pairs[first])
      node = kNone;
    for (unsigned b = trie.nodes[a].first_child; b != kNone; b = trie.nodes[b].next_sibling)
      trie.start_pairs[first][trie.letters[b] - 'a'] = static_cast<std::uint16_t>(b);
  }
  for (unsigned c = 0; c < 26; c++) {
    // Only the child of a letter root's own letter can occur; lines of the
    // range that begin with another letter hang on the others.
    std::uint16_t first =
        find_child(trie, static_cast<std::uint16_t>(c + 1), static_cast<unsigned char>('a' + c));
    trie.letter_nodes[c] = first;
    for (std::uint16_t& node : trie.pair_nodes[c])
      node = kNone;
    for (unsigned b = first == kNone ? kNone : trie.nodes[first].first_child; b != kNone;
         b = trie.nodes[b].next_sibling) {
      unsigned second = trie.letters[b] - 'a';
      trie.pair_nodes[c][second] = static_cast<std::uint16_t>(b);
      for (std::uint16_t& node : trie.triple_nodes[c][second])
        node = kNone;
      for (unsigned t = trie.nodes[b].first_child; t != kNone; t = trie.nodes[t].next_sibling)
        trie.triple_nodes[c][second][trie.letters[t] - 'a'] = static_cast<std::uint16_t>(t);
    }
  }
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
