// TeX's hyphenation rules over UTF-8 characters: a set of patterns and
// exceptions, loaded from their strings, then used read-only for word after
// word.  Loading allocates (a pattern file of any size loads); hyphenating a
// word does not.
//
// The letters are the characters that occur in the patterns and exceptions,
// digits and "." aside, each taken as its lower-case form by Unicode's
// simple case mapping, as TeX takes a letter's \lccode.  A word's character
// that is a letter, or whose lower-case form is one, is matched as that
// letter and kept as typed (plain TeX's \uchyph=1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// TeX hyphenates at most this many letters of a word, and keeps at most
// this many characters of a pattern.
constexpr int kTexWordLetters = 63;

// \lefthyphenmin and \righthyphenmin, each from 1 to 63.
struct TexMinimums {
  int left = 2;
  int right = 3;
};

// One pattern or exception as it stood in its file.
struct TexSourceText {
  std::string_view text;
  std::uint32_t line;
};

// Something TeX would refuse in a pattern or exception, at its line.
struct TexProblem {
  std::uint32_t line;
  std::string message;
};

// One entry of the packed trie: the entries of a node's children lie at
// base + letter code, each marked with its parent in check.
struct TexTrieEntry {
  std::uint32_t base;    // where this node's children start, less their codes
  std::uint32_t check;   // the parent node, or kTexNoParent for a free entry
  std::uint32_t output;  // the pattern ending here, plus one; 0 for none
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
  std::uint64_t hyphens;  // bit j: a hyphen after letter j (1 to 62)
};

// The loaded patterns and exceptions.  Fill it with tex_add_pattern and
// tex_add_exception, then tex_finish_patterns; after that it is read only.
struct TexPatternSet {
  std::string texts;  // the source text of every pattern and exception
  std::vector<TexPattern> patterns;
  std::vector<TexRaise> raises;
  std::vector<TexException> exceptions;
  std::vector<std::uint16_t> exception_codes;
  std::vector<std::uint32_t> exception_slots;  // open hash of exceptions, plus one; 0 is free
  // Letter codes by code point, two levels: a block of 256 code points for
  // each code point >> 8, block 0 all zero (no letter).  Code 1 is ".".
  std::vector<std::uint16_t> code_blocks;
  std::vector<std::uint32_t> code_block_of;  // by code point >> 8, offset into code_blocks
  std::vector<std::uint32_t> letters;        // the code point of each code
  std::vector<TexTrieEntry> trie;            // entry 0 is the root
  std::vector<TexProblem> problems;
  bool finished = false;
  // Kept while loading only.
  std::vector<std::uint32_t> build_nodes;
};

constexpr std::uint32_t kTexNoParent = 0xFFFFFFFF;

// Normalises minimums as TeX's norm_min does: below 1 gives 1, above 63
// gives 63.
TexMinimums tex_minimums(int left, int right);

// Adds one pattern as it stands in the file ("hen5at", ".ab1c"), read from
// the given line; returns false, with a problem recorded, when TeX would
// refuse it (invalid UTF-8, a character that is no letter, two digits in a
// row).  Patterns may come in any order.
bool tex_add_pattern(TexPatternSet& set, std::string_view text, std::uint32_t line);

// Adds one exception as it stands in the file ("hy-phen-ation"); returns
// false, with a problem recorded, when TeX would refuse it.  A later
// exception for the same letters replaces an earlier one.
bool tex_add_exception(TexPatternSet& set, std::string_view text, std::uint32_t line);

// Builds the tables for matching; returns false when any problem was
// recorded by now or here (the same letters twice with other digits).
// Words may be hyphenated once it returned true.
bool tex_finish_patterns(TexPatternSet& set);

// The text and line of pattern p (0 to patterns.size() - 1).
TexSourceText tex_pattern_text(const TexPatternSet& set, std::uint32_t p);

// The text and line of exception e (0 to exceptions.size() - 1).
TexSourceText tex_exception_text(const TexPatternSet& set, std::uint32_t e);
