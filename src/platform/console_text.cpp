// UTF-8 to UTF-16 and back, a piece at a time, for a console that takes
// and gives text as UTF-16.
#include "platform/console_text.h"

namespace hyphtest {

namespace {

// The range of a continuation byte; the first one behind a few lead bytes
// has a narrower range (begin_character), so that no character has a
// shorter form, none is a surrogate and none lies beyond U+10FFFF.
constexpr unsigned char kContinuationLowest = 0x80;
constexpr unsigned char kContinuationHighest = 0xBF;

constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kLowSurrogateLast = 0xDFFF;

bool begin_character(Utf8Decoder& decoder, unsigned char lead);
std::size_t put_utf16(char32_t code, char16_t* into);
std::size_t put_utf8(char32_t code, unsigned char* into);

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
        made += put_utf8(code, into + made);
        continue;
      }
      encoder.high = 0;
      made += put_utf8(kReplacementCharacter, into + made);
    }
    if (high) {
      encoder.high = unit;
    } else {
      made += put_utf8(low ? kReplacementCharacter : unit, into + made);
    }
  }
  return made;
}

std::size_t finish_utf16(Utf16Encoder& encoder, unsigned char* into) {
  if (encoder.high == 0)
    return 0;
  encoder.high = 0;
  return put_utf8(kReplacementCharacter, into);
}

namespace {

// Starts a character of more than one byte at its lead byte; false when
// the byte begins none.
bool begin_character(Utf8Decoder& decoder, unsigned char lead) {
  decoder.lowest = kContinuationLowest;
  decoder.highest = kContinuationHighest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    decoder.missing = 1;
    decoder.code = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    decoder.missing = 2;
    decoder.code = lead & 0x0FU;
    if (lead == 0xE0)
      decoder.lowest = 0xA0;  // no shorter form
    if (lead == 0xED)
      decoder.highest = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    decoder.missing = 3;
    decoder.code = lead & 0x07U;
    if (lead == 0xF0)
      decoder.lowest = 0x90;  // no shorter form
    if (lead == 0xF4)
      decoder.highest = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return false;
  }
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

// Writes a character below U+110000 that is no surrogate as UTF-8; returns
// the bytes written.
std::size_t put_utf8(char32_t code, unsigned char* into) {
  if (code < 0x80) {
    into[0] = static_cast<unsigned char>(code);
    return 1;
  }
  if (code < 0x800) {
    into[0] = static_cast<unsigned char>(0xC0 | code >> 6);
    into[1] = static_cast<unsigned char>(0x80 | (code & 0x3FU));
    return 2;
  }
  if (code < 0x10000) {
    into[0] = static_cast<unsigned char>(0xE0 | code >> 12);
    into[1] = static_cast<unsigned char>(0x80 | (code >> 6 & 0x3FU));
    into[2] = static_cast<unsigned char>(0x80 | (code & 0x3FU));
    return 3;
  }
  into[0] = static_cast<unsigned char>(0xF0 | code >> 18);
  into[1] = static_cast<unsigned char>(0x80 | (code >> 12 & 0x3FU));
  into[2] = static_cast<unsigned char>(0x80 | (code >> 6 & 0x3FU));
  into[3] = static_cast<unsigned char>(0x80 | (code & 0x3FU));
  return 4;
}

}  // namespace

}  // namespace hyphtest
