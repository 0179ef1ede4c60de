// Text between UTF-8 and the UTF-16 of a Windows console, converted a piece
// at a time: a character split between two pieces is held over to the next.
// Free of system calls, so that it is tested on every system.
#pragma once

#include <cstddef>

namespace hyphtest {

// What stands for text that cannot be converted.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The part of a UTF-8 character begun in an earlier piece.
struct Utf8Decoder {
  char32_t code;         // the bits of the character so far
  unsigned missing;      // continuation bytes still to come; 0 between characters
  unsigned char lowest;  // the range the next continuation byte must lie in
  unsigned char highest;
};

// A high surrogate read in an earlier piece, waiting for its low half; 0
// when there is none.
struct Utf16Encoder {
  char16_t high;
};

// The most UTF-16 units that utf8_to_utf16 makes of count bytes: one a
// byte, and a U+FFFD for a character begun in an earlier piece and broken
// off in this one.
constexpr std::size_t utf16_room(std::size_t count) {
  return count + 1;
}

// The most bytes that utf16_to_utf8 makes of count units, and
// finish_utf16 then: three a unit, and a U+FFFD for a high surrogate of an
// earlier piece that no low one follows.
constexpr std::size_t utf8_room(std::size_t count) {
  return 3 * count + 3;
}

// Turns count bytes of UTF-8 into UTF-16 at into, which has room for
// utf16_room(count) units; returns the units made.  Each byte that begins
// no character, and each character broken off, gives U+FFFD; a character
// whose last bytes are still to come is held in decoder.
std::size_t utf8_to_utf16(Utf8Decoder& decoder, const unsigned char* bytes, std::size_t count,
                          char16_t* into);

// Ends the text: a character left unfinished gives U+FFFD at into; returns
// the units made, 0 or 1.
std::size_t finish_utf8(Utf8Decoder& decoder, char16_t* into);

// Turns count UTF-16 units into UTF-8 at into, which has room for
// utf8_room(count) bytes; returns the bytes made.  A surrogate without its
// other half gives U+FFFD; a high one at the end is held in encoder.
std::size_t utf16_to_utf8(Utf16Encoder& encoder, const char16_t* units, std::size_t count,
                          unsigned char* into);

// Ends the text: a high surrogate left waiting gives U+FFFD at into;
// returns the bytes made, 0 or 3.
std::size_t finish_utf16(Utf16Encoder& encoder, unsigned char* into);

}  // namespace hyphtest
