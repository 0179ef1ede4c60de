// Hyphenating one word by TeX's rules over a finished TexPatternSet, and
// tracing which pattern put each digit where.  Nothing here allocates: the
// results go into the caller's fixed-size tables.
//
// The input is any bytes, e.g. one line.  Characters that are no letters in
// front of the first letter are passed over; the word is the run of letters
// from there up to the first character that is no letter (or the input's
// end), hyphenated as if it ended there; the rest stands as it is.  Of a
// longer run only the first 63 letters are hyphenated.  Input that is not
// valid UTF-8 is left as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tex_rules/tex_patterns.h"

namespace tex_rules {

// What became of an input.
enum class TexWordStatus : std::uint8_t {
  hyphenated,    // it holds a word; it may still have no hyphen
  no_letters,    // no letter in it: left as it is
  invalid_utf8,  // not valid UTF-8: left as it is
};

// The hyphens of one input: a "-" goes in front of the byte at each of
// offsets[0] ... offsets[count - 1], in rising order.
struct TexHyphens {
  TexWordStatus status;
  int count;
  std::uint32_t offsets[kTexWordLetters];
};

// The most marks tex_write_hyphenated adds to its input.
constexpr std::size_t kTexHyphenRoom = kTexWordLetters;

// Hyphenates input by TeX's rules with the given minimums (normalised with
// tex_minimums).
void tex_hyphenate(const TexPatternSet& patterns, std::string_view input, TexMinimums minimums,
                   TexHyphens& hyphens);

// Writes input with a "-" at each of its hyphens (as tex_hyphenate gave
// them for input) into out, which has room for input.size() +
// kTexHyphenRoom bytes; returns the number of bytes written.
std::size_t tex_write_hyphenated(std::string_view input, const TexHyphens& hyphens, char* out);

// The same with another mark than "-": out has room for input.size() +
// kTexHyphenRoom * mark.size() bytes.
std::size_t tex_write_marked(std::string_view input, const TexHyphens& hyphens,
                             std::string_view mark, char* out);

// What tex_hyphenate_into gives in place of a size.
constexpr std::ptrdiff_t kTexNoRoom = -2;       // nothing written but a NUL at out[0]
constexpr std::ptrdiff_t kTexInvalidUtf8 = -3;  // the input written as it stands

// Hyphenates the size bytes from input as tex_hyphenate does, with the
// minimums left and right as tex_minimums gives them, and writes the word
// as tex_write_marked does, with mark (a text of one or more bytes and a
// NUL) at each hyphen and a NUL behind, into out's out_size bytes.
// Returns the bytes in front of the NUL, or one of the two above; when the
// answer does not fit, out[0] is NUL (out_size 0: nothing is written).
// hyphpat hyphenate --tex and the C library answer a word through here:
// the arguments are those of hyphpat_hyphenate, which hands them on as
// they came once it has checked them.
std::ptrdiff_t tex_hyphenate_into(const TexPatternSet& patterns, const char* input,
                                  std::size_t size, int left, int right, const char* mark,
                                  char* out, std::size_t out_size);

// Where a run of letters lies in an input, in bytes.
struct TexLetterRun {
  std::size_t begin;  // the input's size when there is none
  std::size_t end;
};

// The first run of letters in input at or after the byte at, whole however
// long it is, for hyphenating the words of a line one after the other: the
// word tex_hyphenate finds in input.substr(at, run.end - at) is that run's
// (or its first 63 letters).  A byte that starts no valid UTF-8 character
// is no letter.
TexLetterRun tex_next_letter_run(const TexPatternSet& patterns, std::string_view input,
                                 std::size_t at);

// What became of the gap after a letter.
enum class TexGap : std::uint8_t {
  none,       // an even value: no hyphen
  hyphen,     // a hyphen
  cut_left,   // odd, but fewer than the left minimum of letters in front
  cut_right,  // odd, but fewer than the right minimum of letters behind
  cut_short,  // odd, but the word has fewer letters than the two minimums
};

// A pattern that occurred: which one, and the character position in the
// dotted word where its first character lies (0 is the leading ".", 1 the
// first letter, letters + 1 the closing ".").
struct TexOccurrence {
  std::uint32_t pattern;  // index into set.patterns, see tex_pattern_text
  std::uint8_t start;
};

// Every start position times every length: room for all occurrences.
constexpr std::size_t kTexOccurrenceRoom = (kTexWordLetters + 2) * (kTexWordLetters + 3) / 2;

// All that went into the hyphens of one input.
struct TexTrace {
  TexWordStatus status;
  std::uint32_t prefix_characters;  // characters passed over in front of the word
  int letters;                      // letters hyphenated, 0 to 63
  // The byte offset in the input of each letter; letter_offsets[letters] is
  // the end of the last one.
  std::uint32_t letter_offsets[kTexWordLetters + 1];
  // The exception that applied, or -1: then the patterns did.
  std::int32_t exception;
  // values[j]: the largest digit at the gap after letter j (0 is the gap in
  // front of the first letter, letters the one behind the last); from the
  // exception's hyphens (1 or 0) when one applied.
  std::uint8_t values[kTexWordLetters + 1];
  TexGap gaps[kTexWordLetters + 1];               // what became of each gap, as values
  std::size_t occurrence_count;                   // 0 when an exception applied
  TexOccurrence occurrences[kTexOccurrenceRoom];  // by start, then by length
  TexHyphens hyphens;                             // the result, as tex_hyphenate gives it
};

// Hyphenates input as tex_hyphenate does, recording every pattern that
// occurred in the dotted word and what the minimums cut.
void tex_trace(const TexPatternSet& patterns, std::string_view input, TexMinimums minimums,
               TexTrace& trace);

}  // namespace tex_rules
