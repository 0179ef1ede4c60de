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
// Children are found by hashing (parent, letter); the table is never more
// than half full.
constexpr unsigned kTrieSlotCount = 1U << 16;
// A line with a digit holds a line end too, so at most every second byte
// starts one; entry 0 stands for none.
constexpr unsigned kTrieEffectRoom = kPatternTextRoom / 2 + 2;
constexpr unsigned kTrieRaiseRoom = kPatternTextRoom;

// One node: how it hangs in the trie and what the lines ending there raise.
// Node 0 is never a child, so 0 stands for none.
struct TrieNode {
  std::uint16_t parent;
  std::uint8_t letter;
  std::uint8_t last_letter;   // the highest letter among the children
  std::uint16_t end_effects;  // lines ending here that need the word to go on
  std::uint16_t dot_effects;  // lines ending here with "." that need it to end
};

// A hash slot; one of an older compilation counts as empty.
struct TrieSlot {
  std::uint16_t node;
  std::uint16_t generation;
};

// The raises of one line, chained with the other lines of the same node.
struct TrieEffect {
  std::uint16_t next;
  std::uint16_t first_raise;
  std::uint16_t raise_count;
};

// A digit of a line: the gap it lands on, counted from the word position
// where the line starts, and its value.
struct GapRaise {
  std::uint8_t offset;
  std::uint8_t value;
};

// The compiled patterns.
struct PatternTrie {
  // Every letter position but the word's last starts a walk, and every such
  // walk takes the same first two steps from its letter's root: they are
  // looked up here instead, by letter and by pair of letters.
  std::uint16_t start_nodes[26];  // the word-start root's children
  std::uint16_t letter_nodes[26];
  std::uint16_t pair_nodes[26][26];
  TrieNode nodes[kTrieNodeRoom];
  TrieSlot slots[kTrieSlotCount];
  TrieEffect effects[kTrieEffectRoom];
  GapRaise raises[kTrieRaiseRoom];
  std::uint16_t node_count;
  std::uint16_t effect_count;
  std::uint16_t raise_count;
  std::uint16_t generation;  // of this compilation; 0 is never one
};

// Compiles the word-start lines of the text's head and the lines of each
// letter's range, as the scan steps over them, into trie.
void compile_pattern_trie(const PatternText& text, const LetterIndex& index, PatternTrie& trie);

// Raises gaps as compute_gap_values does, when the word holds letters "a" to
// "z" only; returns false, leaving gaps alone, for any other word.
bool trie_gap_values(const InputLine& word, const PatternTrie& trie, GapValues& gaps);
