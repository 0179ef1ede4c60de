// The tables of a TeX pattern set, the engine's own: how loading lays out
// the patterns, exceptions and letters, and the trie and automaton that
// matching reads.  For the files of this room alone; everyone else sees
// tex_patterns.h.  Loading is done in stages, a file each: the letters and
// texts (tex_letters.cpp), the trie of patterns (tex_trie.cpp), the
// exceptions (tex_exceptions.cpp), the packed trie (tex_packing.cpp) and
// the complete automaton (tex_automaton.cpp); tex_patterns.cpp joins them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "memory/allocators.h"
#include "tex_rules/tex_patterns.h"

namespace tex_rules {

// One entry of the packed trie: the entries of a node's children lie at
// base + letter code, each marked with its parent in check.
struct TexTrieEntry {
  std::uint32_t base;   // where this node's children start, less their codes
  std::uint32_t check;  // the parent node, or kTexNoParent for a free entry
};

// A digit of a pattern: the gap it lands on, counted from where the
// pattern starts in the dotted word, and its value.
struct TexRaise {
  std::uint8_t offset;
  std::uint8_t value;
};

// A pattern once loaded: where its text, its raises and its line are.
struct TexPattern {
  std::uint32_t text_begin;  // in texts
  std::uint32_t text_length;
  std::uint32_t line;
  std::uint32_t first_raise;  // in raises
  std::uint32_t raise_count;
};

// An exception: its letter codes and hyphens, and where its text is.
struct TexException {
  std::uint32_t text_begin;  // in texts
  std::uint32_t text_length;
  std::uint32_t line;
  std::uint32_t first_code;  // in exception_codes
  std::uint32_t letter_count;
  std::uint64_t hyphens;  // bit j: a hyphen after letter j
};

// A node of the trie as the patterns are added, before it is packed.
struct TexBuildNode {
  std::uint32_t first_child;
  std::uint32_t next_sibling;
  std::uint16_t code;
  std::uint16_t children;  // how many it has
  std::uint32_t pattern;   // the pattern ending here, plus one; 0 for none
  // Bit c set for a child of code c below 63, bit 63 for any child of a
  // code from 63 on: a clear bit tells at once that there is no child.
  std::uint64_t child_codes;
};

// A child of the trie as the patterns are added, in an open hash of
// (parent, code) that holds the children of the nodes with many: a node
// may have as many as there are letters.  Child 0 (the root, no node's
// child) marks a free slot.
struct TexChildSlot {
  std::uint32_t parent;
  std::uint32_t code;
  std::uint32_t child;
};

// A letter of a pattern as it is added: its code, and the node of the trie
// that it leads to.
struct TexPathStep {
  std::uint32_t code;
  std::uint32_t node;
};

// A letter as typed in a pattern or exception, and its code, remembered so
// that each character is looked up in Unicode's tables once.
struct TexTypedLetter {
  std::uint32_t code_point;
  std::uint32_t code;  // 0 for a free entry
};

// A node's merged digits for the 16 gaps up to the one behind its last
// character: byte 15 - d holds the digit at distance d, so that one
// byte-wise maximum over the gaps raises them all.
struct alignas(16) TexDigitRow {
  std::uint8_t digits[16];
};

// Added to a text_begin that lies in the adopted source.
constexpr std::uint32_t kTexInSource = 0x80000000;
constexpr std::uint16_t kTexDecodeFirst = 0xFFFF;

// The tables of a pattern set: what loading fills, and what matching
// reads once the set is finished.
struct TexPatternTables {
  // The source text of every pattern and exception: text_length bytes,
  // and room behind them; or, for a text_begin with kTexInSource, the
  // bytes of the source file that tex_adopt_source handed over.
  std::vector<char, memory::ZeroedAllocator<char>> texts;
  std::size_t text_length = 0;
  std::vector<unsigned char> source;
  // The patterns, patterns_used of them while loading, with zeroed room
  // behind them.
  std::vector<TexPattern, memory::ZeroedAllocator<TexPattern>> patterns;
  std::size_t patterns_used = 0;
  // The nonzero digits of each pattern, raises_used of them; while loading,
  // zeroed room behind them.
  std::vector<TexRaise, memory::ZeroedAllocator<TexRaise>> raises;
  std::size_t raises_used = 0;
  std::vector<TexException> exceptions;
  std::vector<std::uint16_t> exception_codes;
  std::vector<std::uint32_t> exception_slots;  // open hash of exceptions, plus one; 0 is free
  // A quick test before the hash: bit (length, first and last code) set
  // for each exception.
  std::vector<std::uint64_t> exception_filter;
  // Letter codes by code point, two levels: the offset of a block of 256
  // code points for each code point >> 8, the block at 0 all zero (no
  // letter).  Code 1 is the word's edge, ".".
  std::vector<std::uint16_t> code_blocks;
  std::vector<std::uint32_t> code_block_of;
  std::vector<std::uint32_t> letters;  // the code point of each code
  // The code of every letter that no pattern or exception holds, the last
  // one: no node has a child of it, so it ends every pattern.  The table
  // holds it for ASCII only; other characters are looked up in Unicode's.
  std::uint16_t other_letter_code = 0;
  // The code of each byte that is a character by itself (ASCII), and
  // kTexDecodeFirst for the bytes that start longer characters.
  std::uint16_t byte_codes[256] = {};
  // The packed trie, entry 0 the root, for the sets too large for the
  // automaton; left empty when the automaton is made.
  std::vector<TexTrieEntry> trie;
  // The digits of every pattern that ends at an automaton node, its own
  // and its suffixes', merged, for the nodes with a digit 16 or more back
  // (automaton_long); each list ended by value 0, offset the distance back
  // from the gap behind the node's last character.
  std::vector<TexRaise> trie_outputs;
  // The pattern ending at each node, plus one: by its number in the
  // automaton, or by its entry in the trie when there is no automaton.
  std::vector<std::uint32_t, memory::ZeroedAllocator<std::uint32_t>> trie_patterns;
  // The trie as an automaton over the dotted word (Aho and Corasick's),
  // made complete, its nodes numbered breadth first (the root 0): one row
  // of automaton_width entries (the letter codes, rounded up to a multiple
  // of 8) for each node that has children, entry c the number of the node
  // after letter code c, entry 0 the root.  A node without children steps
  // as its failure node does, so it has no row of its own: automaton_rows
  // holds the row each node steps by.  Its digits, merged with those of
  // its suffixes, are in automaton_digits; when one lies 16 or more back,
  // trie_outputs holds them all, from automaton_long (0 for none).  Left
  // empty when it would pass automaton_budget entries; the words are then
  // matched down the trie from each start.
  std::vector<std::uint32_t, memory::ZeroedAllocator<std::uint32_t>> automaton;
  std::vector<std::uint32_t, memory::ZeroedAllocator<std::uint32_t>> automaton_rows;
  std::vector<TexDigitRow, memory::ZeroedAllocator<TexDigitRow>> automaton_digits;
  std::vector<std::uint32_t, memory::ZeroedAllocator<std::uint32_t>> automaton_long;
  // Each node's depth, its count of characters: a row's entry for a code
  // leads to the node's child when it leads to a node one deeper.
  std::vector<std::uint8_t> automaton_depths;
  std::uint32_t automaton_width = 0;
  std::size_t automaton_budget = std::size_t{1} << 24;  // 64 MB
  // Kept while loading only: the trie's nodes (nodes_used of them, with
  // zeroed room behind), how many more patterns surely fit in the room of
  // the tables, whether any pattern is of 16 letters or more, the hash that
  // finds the children of a node with many (and how many it holds), how
  // many nodes have children, the letters of the last pattern and the nodes
  // along it (the next pattern, in a sorted file, starts mostly the same),
  // and the letters met so far by their code points as typed.
  std::vector<TexBuildNode, memory::ZeroedAllocator<TexBuildNode>> build_nodes;
  std::size_t nodes_used = 0;
  std::size_t patterns_in_room = 0;
  bool long_patterns = false;
  std::vector<TexChildSlot, memory::ZeroedAllocator<TexChildSlot>> child_slots;
  std::size_t hashed_children = 0;
  std::size_t parent_nodes = 0;
  TexPathStep last_steps[kTexWordLetters + 1] = {};  // code 0 behind the last letter
  std::uint32_t typed_ascii[128] = {};
  // What each byte is in a pattern, as far as known: a letter's code, the
  // dot's (kTexEdgeCode), a digit's value plus 0x10000, from 0x20000 on a
  // byte that ends a pattern of a list; 0 to be read.
  std::uint32_t pattern_bytes[256] = {};
  // The letter of each code point of two bytes (0x80 to 0x7FF) met so far;
  // 0 to be read.
  std::uint32_t pattern_two_bytes[0x800] = {};
  TexTypedLetter typed_letters[256] = {};
  std::vector<TexProblem> problems;
  bool finished = false;
};

constexpr std::uint32_t kTexNoParent = 0xFFFFFFFF;

static_assert(sizeof(TexPatternTables) <= kTexPatternTablesRoom,
              "kTexPatternTablesRoom must grow to hold TexPatternTables");
static_assert(alignof(TexPatternTables) <= 16);

inline TexPatternTables& TexPatternSet::tables() {
  return *std::launder(reinterpret_cast<TexPatternTables*>(room_));
}

inline const TexPatternTables& TexPatternSet::tables() const {
  return *std::launder(reinterpret_cast<const TexPatternTables*>(room_));
}

// The hash of an exception's letter codes, for exception_slots.
std::uint32_t tex_exception_hash(const std::uint16_t* codes, int count);

// The bit of exception_filter for letter codes.
inline std::uint32_t tex_exception_filter_bit(const std::uint16_t* codes, int count,
                                              std::size_t filter_bits) {
  return static_cast<std::uint32_t>((count * 0x9E37U + codes[0] * 0x85EBU + codes[count - 1]) &
                                    (filter_bits - 1));
}

// The code of the word's edge, "."; letters have codes from 2 up.
constexpr std::uint16_t kTexEdgeCode = 1;

// What the stages of loading share.
namespace loading {

// The letter codes: a block of 256 code points for each of 0x1100.
constexpr std::uint32_t kBlockSize = 256;
constexpr std::uint32_t kBlockCount = 0x110000 / kBlockSize;
constexpr std::uint32_t kMostCodes = 0xFFFF;
// Marks the root's entry, which is no node's child.
constexpr std::uint32_t kRootMark = kTexNoParent - 1;
// What typed_letter_code gives when the letter codes have run out.
constexpr std::uint32_t kNoCodeLeft = 0xFFFFFFFF;

// In pattern_bytes, a digit's value plus kDigitMark; from kSeparatorMark
// on, the bytes that end a pattern of a list, none of them a letter: white
// space, a line end and "%".
constexpr std::uint32_t kDigitMark = 0x10000;
constexpr std::uint32_t kSeparatorMark = 0x20000;
constexpr std::uint32_t kLineEndMark = 0x20001;
constexpr std::uint32_t kCommentMark = 0x20002;
// A node's children are looked for down its list up to this many, and
// through the hash beyond.
constexpr std::uint32_t kListedChildren = 16;

using ChildSlots = std::vector<TexChildSlot, memory::ZeroedAllocator<TexChildSlot>>;

bool refuse(TexPatternTables& set, std::uint32_t line, std::string message);
[[gnu::noinline]] bool refuse_character(TexPatternTables& set, std::uint32_t line,
                                        std::uint32_t code_point);
std::string character_name(std::uint32_t code_point);
void set_code(TexPatternTables& set, std::uint32_t code_point, std::uint32_t code);
std::uint32_t classify_letter(TexPatternTables& set, std::uint32_t code_point);
std::uint32_t keep_text(TexPatternTables& set, std::string_view text);
std::string_view kept_text(const TexPatternTables& set, std::uint32_t begin, std::uint32_t length);
void make_text_room(TexPatternTables& set, std::size_t bytes);
void make_table_room(TexPatternTables& set, std::size_t count, std::size_t bytes);
void add_uppercase_forms(TexPatternTables& set);
void hash_exceptions(TexPatternTables& set);
void lay_out_tables(TexPatternTables& set);
void pack_trie(TexPatternTables& set);
void complete_automaton(TexPatternTables& set);

// Sets up the empty tables on first use: no letter yet, the root alone.
inline void start_tables(TexPatternTables& set) {
  if (set.code_block_of.empty())
    lay_out_tables(set);
}

// The letter code of a code point; 0 when it is no letter.
inline std::uint32_t code_of(const TexPatternTables& set, std::uint32_t code_point) {
  return set.code_blocks[set.code_block_of[code_point / kBlockSize] + code_point % kBlockSize];
}

// The slot of a character of more than one byte among the typed letters.
inline std::uint32_t typed_letter_slot(std::uint32_t code_point) {
  return (code_point * 0x9E3779B1U) >> 24;
}

// The code of a letter typed in a pattern or exception, given one when it
// is new: 0 when the character is no letter, kNoCodeLeft when the codes
// have run out.  Each character is looked up in Unicode's tables once.
inline std::uint32_t typed_letter_code(TexPatternTables& set, std::uint32_t code_point) {
  if (code_point < 0x80) {
    if (set.typed_ascii[code_point] != 0)
      return set.typed_ascii[code_point];
  } else {
    const TexTypedLetter& remembered = set.typed_letters[typed_letter_slot(code_point)];
    if (remembered.code != 0 && remembered.code_point == code_point)
      return remembered.code;
  }
  return classify_letter(set, code_point);
}

// Makes a table of zeroed room at least size entries long, growing it to
// twice its size at least, so that its entries are copied a few times at
// most.
template <typename Table>
inline void grow_room(Table& table, std::size_t size) {
  if (table.size() < size)
    table.resize(std::max(size, 2 * table.size()));
}

}  // namespace loading

}  // namespace tex_rules
