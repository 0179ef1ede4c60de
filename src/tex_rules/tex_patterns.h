// TeX's hyphenation rules over UTF-8 characters: a set of patterns and
// exceptions, loaded from their strings, then used read-only for word after
// word.  Loading allocates (a pattern file of any size loads); hyphenating a
// word does not.
//
// The letters are those of a Unicode TeX format, which gives every
// character that Unicode calls a letter or a mark an \lccode, and those its
// language's loader adds: the characters that occur in the patterns and
// exceptions, digits and "." aside (such as "'", "-", ZWJ).  Each is taken
// as its lower-case form by Unicode's simple case mapping, as TeX takes a
// letter's \lccode.  A word's character that is a letter, or whose
// lower-case form is one, is matched as that letter and kept as typed
// (plain TeX's \uchyph=1); a letter that no pattern or exception holds is
// a letter of the word all the same, and matches none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace tex_rules {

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

// The tables of a pattern set, the engine's own.
struct TexPatternTables;

// The room of a TexPatternSet's tables, in bytes: at least the size of the
// TexPatternTables of tex_tables.h, which stops the build when they
// outgrow it.
constexpr std::size_t kTexPatternTablesRoom = 14336;

// The loaded patterns and exceptions.  Fill it with tex_add_pattern (or
// tex_add_pattern_list) and tex_add_exception, then tex_finish_patterns;
// after that it is read only.  Its tables are the engine's own, declared
// in its room (tex_tables.h); held in place here, so that a set costs no
// indirection.
class TexPatternSet {
 public:
  TexPatternSet() noexcept;
  ~TexPatternSet();
  TexPatternSet(TexPatternSet&& other) noexcept;
  TexPatternSet& operator=(TexPatternSet&& other) noexcept;
  TexPatternSet(const TexPatternSet&) = delete;
  TexPatternSet& operator=(const TexPatternSet&) = delete;

  // The tables, for the engine's own files (tex_tables.h).
  TexPatternTables& tables();
  const TexPatternTables& tables() const;

 private:
  alignas(16) unsigned char room_[kTexPatternTablesRoom];
};

// Normalises minimums as TeX's norm_min does: below 1 gives 1, above 63
// gives 63.  Inline: the C library takes them with every word.
inline TexMinimums tex_minimums(int left, int right) {
  auto norm_min = [](int h) { return h <= 0 ? 1 : h >= 63 ? 63 : h; };
  return {norm_min(left), norm_min(right)};
}

// Adds one pattern as it stands in the file ("hen5at", ".ab1c"), read from
// the given line; returns false, with a problem recorded, when TeX would
// refuse it (invalid UTF-8, a character that is no letter, two digits in a
// row).  Patterns may come in any order.
bool tex_add_pattern(TexPatternSet& patterns, std::string_view text, std::uint32_t line);

// Adds the patterns of a list as hyph-utf8's pattern files hold them, its
// first line at line: separated by white space, "%" starting a comment to
// the end of its line.  Each is added as tex_add_pattern adds it; returns
// false when any was refused.
bool tex_add_pattern_list(TexPatternSet& patterns, std::string_view list, std::uint32_t line = 1);

// Makes room for about count more patterns of bytes bytes in all, so that
// the tables of a large file are not copied again and again as they grow.
// A guess too small or too large only costs that time or some memory.
void tex_expect_patterns(TexPatternSet& patterns, std::size_t count, std::size_t bytes);

// Hands the set the bytes of the source file that the patterns and
// exceptions to come are views into, before any is added: the texts that
// lie in them are then kept where they are, not copied.  Any other text is
// copied as ever.
void tex_adopt_source(TexPatternSet& patterns, std::vector<unsigned char>&& bytes);

// Adds one exception as it stands in the file ("hy-phen-ation"); returns
// false, with a problem recorded, when TeX would refuse it.  A later
// exception for the same letters replaces an earlier one.
bool tex_add_exception(TexPatternSet& patterns, std::string_view text, std::uint32_t line);

// Builds the tables for matching; returns false when any problem was
// recorded by now or here (the same letters twice with other digits).
// Words may be hyphenated once it returned true.
bool tex_finish_patterns(TexPatternSet& patterns);

// The text and line of pattern p (0 to tex_pattern_count - 1).
TexSourceText tex_pattern_text(const TexPatternSet& patterns, std::uint32_t p);

// The text and line of exception e (0 to tex_exception_count - 1).
TexSourceText tex_exception_text(const TexPatternSet& patterns, std::uint32_t e);

// How many patterns and exceptions the set holds: each pattern once (the
// same one again is not counted), every exception as it was added.
std::size_t tex_pattern_count(const TexPatternSet& set);
std::size_t tex_exception_count(const TexPatternSet& set);

// What TeX refused so far, in the order met.
const std::vector<TexProblem>& tex_problems(const TexPatternSet& set);

// Sets the most entries the complete automaton may take (64 MB of them
// unless set); a set whose automaton would take more is matched down its
// packed trie instead.  Before tex_finish_patterns.
void tex_limit_automaton(TexPatternSet& set, std::size_t entries);

// Whether tex_finish_patterns has run on the set, with problems or none.
bool tex_is_finished(const TexPatternSet& set);

// Whether a finished set is matched by its complete automaton, rather than
// down its packed trie.
bool tex_has_automaton(const TexPatternSet& set);

}  // namespace tex_rules
