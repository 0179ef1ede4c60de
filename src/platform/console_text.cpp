// UTF-8 to UTF-16 and back, a piece at a time, for a console that takes
// and gives text as UTF-16.
#include "platform/console_text.h"

#include "utf8/utf8.h"

using namespace utf8;

namespace hyphtest {

namespace {

constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kLowSurrogateLast = 0xDFFF;

bool begin_character(Utf8Decoder& decoder, unsigned char lead);
std::size_t put_utf16(char32_t code, char16_t* into);

}  // namespace

std::size_t utf8_to_utf16(Utf8Decoder& decoder, const unsigned char* bytes, std::size_t count,
                          char16_t* into) {
  std::size_t made = 0;
  for (std::size_t at = 0; at < count; at++) {
    unsigned char byte = bytes[at];
    if (decoder.missing > 0) {
      if (byte >= decoder.lowest && byte <= decoder.highest) {
        decoder.code = decoder.code << 6 | (byte & 0x3FU);
        decoder.lowest = kContinuationLowest;
        decoder.highest = kContinuationHighest;
        if (--decoder.missing == 0)
          made += put_utf16(decoder.code, into + made);
        continue;
      }
      // Broken off: one U+FFFD for what came, and this byte begins anew.
      decoder.missing = 0;
      into[made++] = static_cast<char16_t>(kReplacementCharacter);
    }
    if (byte < 0x80) {
      into[made++] = byte;
    } else if (!begin_character(decoder, byte)) {
      into[made++] = static_cast<char16_t>(kReplacementCharacter);
    }
  }
  return made;
}

std::size_t finish_utf8(Utf8Decoder& decoder, char16_t* into) {
  if (decoder.missing == 0)
    return 0;
  decoder.missing = 0;
  into[0] = static_cast<char16_t>(kReplacementCharacter);
  return 1;
}

std::size_t utf16_to_utf8(Utf16Encoder& encoder, const char16_t* units, std::size_t count,
                          unsigned char* into) {
  std::size_t made = 0;
  for (std::size_t at = 0; at < count; at++) {
    char16_t unit = units[at];
    bool high = unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
    bool low = unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast;
    if (encoder.high != 0) {
      if (low) {
        char32_t code =
            0x10000 + ((static_cast<char32_t>(encoder.high) - kHighSurrogateFirst) << 10 |
                       (static_cast<char32_t>(unit) - kLowSurrogateFirst));
        encoder.high = 0;
        made += encode_utf8(code, into + made);
        continue;
      }
      encoder.high = 0;
      made += encode_utf8(kReplacementCharacter, into + made);
    }
    if (high) {
      encoder.high = unit;
    } else {
      made += encode_utf8(low ? kReplacementCharacter : unit, into + made);
    }
  }
  return made;
}

std::size_t finish_utf16(Utf16Encoder& encoder, unsigned char* into) {
  if (encoder.high == 0)
    return 0;
  encoder.high = 0;
  return encode_utf8(kReplacementCharacter, into);
}

namespace {

// Starts a character of more than one byte at its lead byte; false when
// the byte begins none.
bool begin_character(Utf8Decoder& decoder, unsigned char lead) {
  Utf8Lead form = utf8_lead(lead);
  if (form.length == 0)
    return false;
  decoder.missing = form.length - 1U;
  decoder.code = lead & (0x7FU >> form.length);
  decoder.lowest = form.second_low;
  decoder.highest = form.second_high;
  return true;
}

// Writes a character as one UTF-16 unit or a surrogate pair; returns the
// units written.
std::size_t put_utf16(char32_t code, char16_t* into) {
  if (code < 0x10000) {
    into[0] = static_cast<char16_t>(code);
    return 1;
  }
  code -= 0x10000;
  into[0] = static_cast<char16_t>(kHighSurrogateFirst + (code >> 10));
  into[1] = static_cast<char16_t>(kLowSurrogateFirst + (code & 0x3FFU));
  return 2;
}

}  // namespace

}  // namespace hyphtest
