// UTF-8, the one codec of both programs: which byte sequences are
// well-formed (Unicode's table of them), a character decoded from its bytes,
// and a code point encoded.  Safe for any bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf8 {

// The length of the character a lead byte starts and the range of its
// second byte (the others are always 0x80 to 0xBF): the ranges leave out
// shorter forms, surrogates and code points beyond U+10FFFF.  Length 0 for
// a byte that starts no character of more than one byte.
struct Utf8Lead {
  std::uint8_t length;
  std::uint8_t second_low;
  std::uint8_t second_high;
};

constexpr Utf8Lead utf8_lead(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF)
    return {2, 0x80, 0xBF};
  if (byte == 0xE0)
    return {3, 0xA0, 0xBF};
  if (byte == 0xED)
    return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF)
    return {3, 0x80, 0xBF};
  if (byte == 0xF0)
    return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3)
    return {4, 0x80, 0xBF};
  if (byte == 0xF4)
    return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// The range of every continuation byte but a second one.
constexpr std::uint8_t kContinuationLowest = 0x80;
constexpr std::uint8_t kContinuationHighest = 0xBF;

// Decodes the well-formed UTF-8 character that starts at bytes[at] into
// code_point; returns its length in bytes, or 0 when the bytes there are no
// well-formed character (or at is at the end).
int decode_utf8(std::string_view bytes, std::size_t at, std::uint32_t& code_point);

// The length of the well-formed UTF-8 character at the start of text (1 to
// 4), or 0 when it does not start with one.
std::size_t utf8_character_length(std::string_view text);

// The characters of text: the bytes that are no continuation byte (80 to
// BF), so that a stray byte counts as one character.
inline std::size_t utf8_character_count(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// The most bytes a code point takes.
constexpr std::size_t kUtf8Longest = 4;

// Writes the UTF-8 form of a code point below U+110000 at into, which has
// room for kUtf8Longest bytes; returns the bytes written.
std::size_t encode_utf8(std::uint32_t code_point, unsigned char* into);

// Appends the UTF-8 form of a code point below U+110000 to out.
void append_utf8(std::string& out, std::uint32_t code_point);

}  // namespace utf8
