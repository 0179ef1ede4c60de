// The pattern text compiled into a trie at start-up, for words of the
// letters "a" to "z".  It gives exactly the gap values of the scan in
// gap_values.h, which stays the reference and serves every other word.
//
// Why it can: for a word of letters only, whether a line occurs depends on
// nothing but the letters "a" to "z" met before the first byte that decides
// (bytes "0" to "`" are passed over), and on that byte: 0x0D or below needs
// the word to go on, "." needs it to end there, any other never occurs.  What
// a line raises depends on its bytes alone.  So each line becomes a path of
// letters, and its digits a list of raises at the path's end.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "hyphenation/gap_values.h"
#include "patterns/letter_index.h"
#include "patterns/pattern_file.h"

// Node 0 is the root of the word-start lines, nodes 1 to 26 the roots of the
// letter ranges; every letter of a line adds at most one node behind them.
constexpr unsigned kTrieRoots = 27;
constexpr unsigned kTrieNodeRoom = kPatternTextRoom + kTrieRoots;
// A line with a digit holds a line end too, so at most every second byte
// starts one; entry 0 stands for none.
constexpr unsigned kTrieEffectRoom = kPatternTextRoom / 2 + 2;
constexpr unsigned kTrieRaiseRoom = kPatternTextRoom;

// One node: its place among its parent's children and the lines ending
// there; its letter is kept apart.  Node 0 is never a child, so 0 stands for
// none.  Eight bytes, so that an index reaches a node with a shift.
struct TrieNode {
  std::uint16_t first_child;   // the child added last
  std::uint16_t next_sibling;  // the one added before this
  std::uint16_t end_effects;   // lines ending here that need the word to go on
  std::uint16_t dot_effects;   // lines ending here with "." that need it to end
};

// The raises of one line, chained with the other lines of the same node.
struct TrieEffect {
  std::uint16_t next;
  std::uint16_t first_raise;
  std::uint16_t raise_count;
  std::uint16_t unused;  // to eight bytes, which an index reaches with a shift
};

// A digit of a line: the gap it lands on, counted from the word position
// where the line starts, and its value.
struct GapRaise {
  std::uint8_t offset;
  std::uint8_t value;
};

// The compiled patterns.
struct PatternTrie {
  // The first steps of the walks, looked up by letters instead of among the
  // children: those of the word-start root and their children, and from each
  // letter's root the node of that letter, of each pair and of each triple
  // of letters.  A row of triples holds nodes only where its pair is a node.
  std::uint16_t start_nodes[26];
  std::uint16_t start_pairs[26][26];
  std::uint16_t letter_nodes[26];
  std::uint16_t pair_nodes[26][26];
  std::uint16_t triple_nodes[26][26][26];
  TrieNode nodes[kTrieNodeRoom];
  std::uint8_t letters[kTrieNodeRoom];       // the letter of each node
  std::uint8_t last_letters[kTrieNodeRoom];  // the highest letter among its children
  TrieEffect effects[kTrieEffectRoom];
  GapRaise raises[kTrieRaiseRoom];
};

// Compiles the word-start lines of the text's head and the lines of each
// letter's range, as the scan steps over them, into trie.
void compile_pattern_trie(const PatternText& text, const LetterIndex& index, PatternTrie& trie);

// Raises gaps as compute_gap_values does, when the word holds letters "a" to
// "z" only; returns false, leaving gaps alone, for any other word.
bool trie_gap_values(const InputLine& word, const PatternTrie& trie, GapValues& gaps);
