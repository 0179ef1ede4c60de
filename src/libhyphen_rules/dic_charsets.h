// The charsets a .dic file names on its first line: UTF-8, and the 8-bit
// sets whose bytes 0x00-0x7F are ASCII, each with the Unicode character of
// its bytes 0x80-0xFF.  Words come in and go out as UTF-8; the file's
// patterns are in its own charset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace libhyphen_rules {

// One 8-bit charset: its name as a .dic writes it and the characters of
// its upper half, 0 where a byte stands for none.
struct DicByteCharset {
  const char* name;
  char16_t upper[128];
};

// What a .dic's charset line names.
struct DicCharset {
  bool known = false;                     // a charset we can translate
  bool utf8 = false;                      // UTF-8, which libhyphen counts by characters
  const DicByteCharset* bytes = nullptr;  // an 8-bit set, nullptr for UTF-8
};

// The charset that name stands for (case and "ISO-8859-N" for "ISO8859-N"
// aside); known false when it is none of ours.
DicCharset dic_find_charset(std::string_view name);

// The names we know, one after the other, for messages.
std::string_view dic_known_charsets();

// Writes the UTF-8 text in the charset into out (room bytes); returns the
// length, or sets bad to the offset of the first character that is not
// valid UTF-8 or not in the charset and returns SIZE_MAX.  UTF-8 is copied
// as it is once found valid.
std::size_t dic_encode(const DicCharset& charset, std::string_view text, char* out,
                       std::size_t room, std::size_t& bad);

// Writes bytes of the charset as UTF-8 into out, which has room for four
// bytes a byte; returns the length.  A byte of no character comes out as
// U+FFFD; UTF-8 is copied as it stands.
std::size_t dic_decode(const DicCharset& charset, std::string_view bytes, char* out);

// The length of the UTF-8 character that starts with lead (1 for a byte
// that starts none).
inline std::size_t dic_utf8_length(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

}  // namespace libhyphen_rules
