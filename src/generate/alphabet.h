// The letters of a generation: the codes that words and patterns are made
// of, how their bytes are read, and how each is written.  They come either
// from a translate file in patgen's layout or from the UTF-8 characters of
// the dictionary and the starting patterns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sources/line_ends.h"

namespace generation {

// The code of the word's edge, written ".": letters follow from 2 on.
constexpr std::uint32_t kEdgeCode = 1;

// A fault in an input, at a line of a file (0: the file as a whole).
struct InputFault {
  std::string file;
  unsigned long long line = 0;
  std::string reason;
  bool found = false;
};

// Lines are cut as patgen cuts them: LF, CR LF and a lone CR each end one,
// and a last line without an end counts.
using sources::next_line_of;

// Text as a message shows it: printable ASCII and well-formed UTF-8 as they
// stand, other bytes as <0x..>.
std::string shown_text(std::string_view text);

// Text shown as shown_text shows it, between single quotes.
std::string quoted(std::string_view text);

// The character at text[at] quoted for a message: a UTF-8 character of
// more than one byte with its code point, as 'X' (U+FDEF), else its byte.
std::string quoted_character(std::string_view text, std::size_t at);

// Records the first fault only; returns false so that a reader can return it.
bool set_fault(InputFault& fault, std::string_view file, unsigned long long line,
               std::string reason);

// One node of the byte trie of a translate file's representations of more
// than one byte.
struct RepresentationNode {
  std::uint32_t letter = 0;  // the code a representation ending here gives; 0: none
  std::unordered_map<unsigned char, std::uint32_t> next;
};

// The letters and the marks of a generation.
struct Alphabet {
  bool from_translate = false;  // else the UTF-8 characters
  // The written form of each code: [0] unused, [1] ".", then the letters'
  // lower-case representations.
  std::vector<std::string> written;
  // Translate file: the code of each single byte (0: no letter), and the
  // trie of the longer representations (node 0 the root; a byte starts
  // one when the root has it).
  std::uint32_t byte_letter[256] = {};
  std::vector<RepresentationNode> longer;
  // UTF-8 letters: the code of each lower-case code point, and the code
  // points of the codes in the order met, sorted once all are read.
  std::unordered_map<std::uint32_t, std::uint32_t> code_of_point;
  std::vector<std::uint32_t> point_of_code;
  // The marks: a hyphen not found, a hyphen found, and no hyphen found.
  unsigned char hyphen = '-';
  unsigned char found = '*';
  unsigned char erroneous = '.';
  // The translate file's minimums, when its first line gives them.
  bool minimums_given = false;
  unsigned left = 2;
  unsigned right = 3;
};

// The highest code of the alphabet.
inline std::uint32_t highest_code(const Alphabet& alphabet) {
  return static_cast<std::uint32_t>(alphabet.written.size()) - 1;
}

// Makes alphabet the UTF-8 letters, none met yet.
void start_utf8_alphabet(Alphabet& alphabet);

// Reads a translate file's bytes (named name in faults) into alphabet;
// false, with the fault, when a line breaks patgen's rules.
bool read_translate_file(std::string_view bytes, std::string_view name, Alphabet& alphabet,
                         InputFault& fault);

// The outcome of reading one letter.
enum class LetterRead { letter, not_letter, broken };

// Reads the letter at text[at], giving its code and its length in bytes:
// not_letter when the byte there starts none, broken when a translate
// file's representation or a UTF-8 character starts there but does not end.
// A UTF-8 letter met for the first time gets the next code.
LetterRead read_letter(Alphabet& alphabet, std::string_view text, std::size_t at,
                       std::uint32_t& code, std::size_t& length);

// Once all UTF-8 letters are met: orders them by code point, and gives in
// remap the new code of each old one.
void order_utf8_letters(Alphabet& alphabet, std::vector<std::uint32_t>& remap);

}  // namespace generation
