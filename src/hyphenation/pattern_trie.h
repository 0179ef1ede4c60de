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

namespace hyphtest {

// Node 0 is the root of the word-start lines, nodes 1 to 26 the roots of the
// letter ranges; every letter of a line adds at most one node behind them,
// and each root one for its own letter.
constexpr unsigned kTrieRoots = 27;
constexpr unsigned kTrieNodeRoom = kPatternTextRoom + 2 * kTrieRoots;
// A line with a digit holds a line end too, so at most every second byte
// starts one; entry 0 stands for none, and one more behind the last marks
// where its raises end.
constexpr unsigned kTrieEffectRoom = kPatternTextRoom / 2 + 3;
// Each digit of the text gives at most one raise.
constexpr unsigned kTrieRaiseRoom = kPatternTextRoom + 2;

// One node: its child for each letter and the lines ending there.  A child
// is its node's byte offset in the node table, so that a step takes a single
// addition; node 0 is never a child, so 0 stands for none.  A walk takes one
// step a letter, with no search.
struct TrieNode {
  std::uint32_t children[26];
  std::uint16_t end_effects;  // lines ending here that need the word to go on
  std::uint16_t dot_effects;  // lines ending here with "." that need it to end
};

// The raises of one line, chained with the other lines of the same node.
// They run from first_raise up to the next effect's: each line's raises are
// added in one piece, in the order of the effects.
struct TrieEffect {
  std::uint16_t next;
  std::uint16_t first_raise;
};

// A digit of a line: the gap it lands on, counted from the word position
// where the line starts, and its value.  The offset may lie beyond the last
// gap kept; such a raise is dropped where it is applied.
struct GapRaise {
  std::uint16_t offset;
  std::uint16_t value;
};

// The compiled patterns.  A letter's range hangs on its root; only the
// root's child of the letter itself can occur, as the range is tried only
// where the word has that letter, and its lines of no letter are laid on
// that child.
struct PatternTrie {
  TrieNode nodes[kTrieNodeRoom];
  TrieEffect effects[kTrieEffectRoom];
  GapRaise raises[kTrieRaiseRoom];
  // The first two steps of the walks from each letter's root: the lines of
  // each root's child of its own letter, and that child's children.
  std::uint16_t letter_effects[26];
  std::uint32_t pair_nodes[26][26];
  // Nodes written by the last compilation; all behind them are still zero,
  // so a node is added with no need to empty it.  A trie starts all zero,
  // as static storage does.
  unsigned nodes_written;
};

// Compiles the word-start lines of the text's head and the lines of each
// letter's range, as the scan steps over them, into trie, which must have
// started zero-filled (as static storage does) before its first compilation.
void compile_pattern_trie(const PatternText& text, const LetterIndex& index, PatternTrie& trie);

// Fills index as build_letter_index does and compiles trie as
// compile_pattern_trie does, in one pass over the text where its lines
// allow; returns false, as build_letter_index does, when the text runs out
// before "z" has its entry.
bool index_and_compile_patterns(const PatternText& text, std::uint16_t length, LetterIndex& index,
                                PatternTrie& trie);

// Raises gaps as compute_gap_values does, when the word holds letters "a" to
// "z" only; returns false, leaving gaps alone, for any other word.
bool trie_gap_values(const InputLine& word, const PatternTrie& trie, GapValues& gaps);

}  // namespace hyphtest
