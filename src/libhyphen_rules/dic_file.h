// A LibreOffice hyphenation dictionary (.dic), read as libhyphen reads it:
// a charset line, then lines of at most 99 bytes (a longer line goes on as
// the next), each a comment ("%"), a header keyword (LEFTHYPHENMIN,
// RIGHTHYPHENMIN, COMPOUNDLEFTHYPHENMIN, COMPOUNDRIGHTHYPHENMIN, NOHYPHEN,
// NEXTLEVEL) or a pattern, standard ("ab1c") or non-standard
// ("as5szon2y/sz=,2,1": the letters change at the hyphen).  A file of one
// level gets libhyphen's own compound level in front of it, which breaks
// words at "-" and "'"; NEXTLEVEL makes the patterns before it that level.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libhyphen_rules/dic_charsets.h"

namespace libhyphen_rules {

// The longest line libhyphen reads in one piece, in bytes.
constexpr std::size_t kDicLinePiece = 99;

// What a pattern stands for once read: its value at each byte gap and,
// for a non-standard one, the change at its odd value.
struct DicMatch {
  std::uint32_t line = 0;           // the line it was read from (1 is the charset)
  std::uint32_t digits_offset = 0;  // its values in DicLevel::digits, one a byte gap
  std::uint16_t digits_length = 0;  // as libhyphen keeps them: a standard pattern's
                                    // leading zeros dropped
  std::int32_t replacement = -1;    // offset of the change's text in DicLevel::texts
  std::uint16_t replacement_length = 0;
  std::int16_t change_start = 0;  // where the change starts, bytes into the letters
  std::int16_t change_cut = 0;    // how many bytes it replaces
  std::uint32_t text_offset = 0;  // the pattern as written, in DicLevel::texts
  std::uint16_t text_length = 0;
};

// A state of a level's automaton: the bytes read so far are a prefix of a
// pattern; fallback is the state of their longest proper suffix that is
// one (-1 for the root).  Only the pattern that the state spells whole is
// applied there: libhyphen does not look down the fallbacks for more.
struct DicState {
  std::uint32_t first_transition = 0;
  std::uint32_t transition_count = 0;
  std::int32_t fallback = -1;
  std::int32_t match = -1;  // index in DicLevel::matches
};

struct DicTransition {
  unsigned char byte;
  std::uint32_t target;
};

// One level: its header values and its automaton.
struct DicLevel {
  int left = 0;  // LEFTHYPHENMIN etc. as libhyphen keeps them (a signed byte)
  int right = 0;
  int compound_left = 0;
  int compound_right = 0;
  std::vector<std::string> no_hyphen;  // NOHYPHEN's texts
  std::vector<DicState> states;
  std::vector<DicTransition> transitions;  // each state's, sorted by byte
  std::vector<DicMatch> matches;
  std::string digits;  // '0'-'9'
  std::string texts;   // the level's part of the file, where its patterns' texts lie
  bool own = false;    // libhyphen's compound level, in no line of the file
};

// Something the reader met that check reports.
enum class DicNoteKind : std::uint8_t {
  unknown_charset,  // a charset we cannot translate words into
  no_charset,       // the first line looks like a pattern
  malformed,        // a pattern libhyphen reads as something else
  passed_over,      // bytes of a line libhyphen does not read
  duplicate,        // a pattern of the same letters again: the last one stands
  keyword_out_of_place,
  empty_level,  // NEXTLEVEL with no pattern after it, or none before
  long_line,    // a line libhyphen reads in pieces
};

struct DicNote {
  DicNoteKind kind;
  std::uint32_t line;
  std::string message;
};

// A .dic file as libhyphen holds it.
struct DicFile {
  std::string charset_name;  // the first line, its line end aside
  DicCharset charset;
  bool utf8 = false;               // libhyphen's own test: the name is "UTF-8"
  std::array<DicLevel, 2> levels;  // the compound level, then the parts' level
  bool next_level = false;         // the file has NEXTLEVEL
  std::uint32_t pattern_count = 0;
  std::uint32_t nonstandard_count = 0;
  std::vector<DicNote> notes;
};

// Reads bytes as libhyphen reads a .dic into file (cleared first).  Any
// bytes are read; what libhyphen would make of them is noted in
// file.notes.  Returns false when the file holds no charset line at all.
bool read_dic_file(std::string_view bytes, DicFile& file);
// As read_dic_file, the file's texts taken over from bytes instead of copied.
bool read_owned_dic_file(std::string&& bytes, DicFile& file);

// The byte offset of character number count into UTF-8 letters: where a
// non-standard change's start and cut, counted in characters, fall.
std::size_t dic_character_offset(std::string_view letters, int count);

// The pattern a match was read from, as written.
inline std::string_view dic_pattern_text(const DicLevel& level, const DicMatch& match) {
  return std::string_view(level.texts).substr(match.text_offset, match.text_length);
}

}  // namespace libhyphen_rules

namespace libhyphen_rules {

// A pattern of a level written as libhyphen holds it: its letters with each
// value that is not 0 (in the file's charset), and for a non-standard one
// its change with the start and cut, counted in characters.
std::string dic_canonical_pattern(const DicFile& file, const DicLevel& level,
                                  const DicMatch& match);

// The file rewritten as libhyphen reads it: the charset line, the comment
// lines that open it (given as bytes, the whole file; a longer one than a
// line piece cut to its first, the rest being patterns), each level's header
// keywords with the values libhyphen keeps, then its patterns one a line,
// in the order of their first line, the last of the same letters standing,
// what libhyphen passes over left out.  libhyphen's own compound level is
// not written: a file of one level stays one.
std::string dic_canonical_text(const DicFile& file, std::string_view bytes);

// The first line that TeX's patterns cannot stand for: a non-standard
// pattern or NEXTLEVEL (0 when there is none), and why.
std::uint32_t dic_first_nontex_line(const DicFile& file, std::string& why);

}  // namespace libhyphen_rules
