// Decoding by Unicode's table of well-formed byte sequences, and encoding.
#include "utf8/utf8.h"

namespace utf8 {

// Turns bytes into code points and back, with no state kept between calls. Decoding takes the
// second byte's bounds from utf8_lead and writes code_point only once the whole character has
// passed, so a caller's value survives a return of 0. Encoding picks the length by the size of the
// code point and leaves its range to the caller.
int decode_utf8(std::string_view bytes, std::size_t at, std::uint32_t& code_point) {
  if (at >= bytes.size())
    return 0;
  auto first = static_cast<std::uint8_t>(bytes[at]);
  if (first < 0x80) {
    code_point = first;
    return 1;
  }
  // The subtraction below cannot wrap, as at is already known to be less than the size.
  Utf8Lead lead = utf8_lead(first);
  if (lead.length == 0 || bytes.size() - at < lead.length)
    return 0;
  auto second = static_cast<std::uint8_t>(bytes[at + 1]);
  if (second < lead.second_low || second > lead.second_high)
    return 0;
  // The mask keeps the lead byte's own bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. C3 A9
  // gives 3, then 3 << 6 | 0x29 = 0xE9.
  std::uint32_t value = first & (0x7F >> lead.length);
  value = value << 6 | (second & 0x3F);
  for (int i = 2; i < lead.length; i++) {
    auto next = static_cast<std::uint8_t>(bytes[at + i]);
    if (next < kContinuationLowest || next > kContinuationHighest)
      return 0;
    value = value << 6 | (next & 0x3F);
  }
  code_point = value;
  return lead.length;
}

std::size_t utf8_character_length(std::string_view text) {
  std::uint32_t code_point = 0;
  return static_cast<std::size_t>(decode_utf8(text, 0, code_point));
}

std::size_t encode_utf8(std::uint32_t code_point, unsigned char* into) {
  if (code_point < 0x80) {
    into[0] = static_cast<unsigned char>(code_point);
    return 1;
  }
  if (code_point < 0x800) {
    into[0] = static_cast<unsigned char>(0xC0 | code_point >> 6);
    into[1] = static_cast<unsigned char>(0x80 | (code_point & 0x3FU));
    return 2;
  }
  // U+20AC comes here: 2, 0x02 and 0x2C go into E2 82 AC.
  if (code_point < 0x10000) {
    into[0] = static_cast<unsigned char>(0xE0 | code_point >> 12);
    into[1] = static_cast<unsigned char>(0x80 | (code_point >> 6 & 0x3FU));
    into[2] = static_cast<unsigned char>(0x80 | (code_point & 0x3FU));
    return 3;
  }
  into[0] = static_cast<unsigned char>(0xF0 | code_point >> 18);
  into[1] = static_cast<unsigned char>(0x80 | (code_point >> 12 & 0x3FU));
  into[2] = static_cast<unsigned char>(0x80 | (code_point >> 6 & 0x3FU));
  into[3] = static_cast<unsigned char>(0x80 | (code_point & 0x3FU));
  return 4;
}

void append_utf8(std::string& out, std::uint32_t code_point) {
  unsigned char bytes[kUtf8Longest];
  out.append(reinterpret_cast<const char*>(bytes), encode_utf8(code_point, bytes));
}

}  // namespace utf8
