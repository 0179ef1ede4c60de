// The one UTF-8 codec: every code point encoded and decoded back, and the
// piecewise console decoder and the whole-text one agreeing on what is
// well-formed.
#include "utf8/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console_text.h"

using namespace hyphtest;
using namespace utf8;

namespace {

bool is_surrogate(std::uint32_t code_point) {
  return code_point >= 0xD800 && code_point <= 0xDFFF;
}

TEST(Utf8, EveryCodePointComesBackAsItWent) {
  for (std::uint32_t c = 0; c < 0x110000; c++) {
    if (is_surrogate(c))
      continue;
    unsigned char bytes[kUtf8Longest];
    std::size_t length = encode_utf8(c, bytes);
    std::size_t expected = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    ASSERT_EQ(length, expected) << c;
    std::string text;
    append_utf8(text, c);
    ASSERT_EQ(text, std::string(reinterpret_cast<const char*>(bytes), length)) << c;
    std::uint32_t decoded = 0;
    ASSERT_EQ(decode_utf8(text, 0, decoded), static_cast<int>(length)) << c;
    ASSERT_EQ(decoded, c);
    ASSERT_EQ(utf8_character_length(text), length) << c;
  }
}

// Every lead byte with every second byte, and a third and fourth
// continuation byte where the lead asks for them: both decoders take the
// same sequences, with the same code point.
TEST(Utf8, BothDecodersTakeTheSameSequences) {
  for (unsigned lead = 0x80; lead < 0x100; lead++) {
    for (unsigned second = 0; second < 0x100; second++) {
      std::string text{static_cast<char>(lead), static_cast<char>(second), '\x80', '\x80'};
      Utf8Lead form = utf8_lead(static_cast<std::uint8_t>(lead));
      if (form.length != 0)
        text.resize(form.length);
      std::uint32_t decoded = 0;
      int length = decode_utf8(text, 0, decoded);
      Utf8Decoder decoder{};
      char16_t units[16];
      std::size_t made = utf8_to_utf16(decoder, reinterpret_cast<const unsigned char*>(text.data()),
                                       text.size(), units);
      made += finish_utf8(decoder, units + made);
      bool console_took = made > 0 && units[0] != kReplacementCharacter;
      ASSERT_EQ(length != 0, console_took) << lead << " " << second;
      if (length == 0)
        continue;
      ASSERT_EQ(length, static_cast<int>(text.size()));
      std::uint32_t from_units =
          made == 1 ? units[0] : 0x10000 + ((units[0] - 0xD800U) << 10 | (units[1] - 0xDC00U));
      ASSERT_EQ(from_units, decoded) << lead << " " << second;
    }
  }
}

}  // namespace
