// UTF-8 decoding by Unicode's table of well-formed byte sequences, and the
// character properties of the generated table.
#include "tex_rules/unicode.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tex_rules {

namespace {

struct CaseMapping {
  std::uint32_t from;
  std::uint32_t lower;
};

struct CodePointRange {
  std::uint32_t first;
  std::uint32_t last;
};

#include "unicode_table.inc"

// The range of the second byte after each lead byte, from Unicode's table
// of well-formed UTF-8 (the others are always 0x80 to 0xBF).
struct LeadByte {
  std::uint8_t length;
  std::uint8_t second_low;
  std::uint8_t second_high;
};

// The ASCII characters that may be letters of a pattern, as bits: all
// printable ones but the digits, "." and TeX's characters of a category of
// their own.
constexpr std::array<std::uint64_t, 2> kAsciiLetters = [] {
  std::array<std::uint64_t, 2> bits{};
  for (unsigned c = 0x21; c < 0x7F; c++) {
    bool digit = c >= '0' && c <= '9';
    if (!digit &&
        std::string_view(".\\{}%$&#^_~").find(static_cast<char>(c)) == std::string_view::npos)
      bits[c / 64] |= std::uint64_t{1} << (c % 64);
  }
  return bits;
}();

LeadByte lead_byte(std::uint8_t byte);
bool in_ranges(const CodePointRange* begin, const CodePointRange* end, std::uint32_t code_point);

}  // namespace

int decode_utf8(std::string_view bytes, std::size_t at, std::uint32_t& code_point) {
  if (at >= bytes.size())
    return 0;
  auto first = static_cast<std::uint8_t>(bytes[at]);
  if (first < 0x80) {
    code_point = first;
    return 1;
  }
  LeadByte lead = lead_byte(first);
  if (lead.length == 0 || bytes.size() - at < lead.length)
    return 0;
  auto second = static_cast<std::uint8_t>(bytes[at + 1]);
  if (second < lead.second_low || second > lead.second_high)
    return 0;
  std::uint32_t value = first & (0x7F >> lead.length);
  value = value << 6 | (second & 0x3F);
  for (int i = 2; i < lead.length; i++) {
    auto next = static_cast<std::uint8_t>(bytes[at + i]);
    if (next < 0x80 || next > 0xBF)
      return 0;
    value = value << 6 | (next & 0x3F);
  }
  code_point = value;
  return lead.length;
}

// Appends the UTF-8 form of a code point to out.
void append_utf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
    return;
  }
  if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | code_point >> 6);
  } else {
    if (code_point < 0x10000) {
      out += static_cast<char>(0xE0 | code_point >> 12);
    } else {
      out += static_cast<char>(0xF0 | code_point >> 18);
      out += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
    }
    out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
  }
  out += static_cast<char>(0x80 | (code_point & 0x3F));
}

std::uint32_t unicode_lowercase(std::uint32_t code_point) {
  // ASCII, the most of any pattern file, as the table maps it.
  if (code_point < 0x80)
    return code_point >= 'A' && code_point <= 'Z' ? code_point + ('a' - 'A') : code_point;
  const auto* end = std::end(kLowercaseMappings);
  const auto* found = std::lower_bound(
      std::begin(kLowercaseMappings), end, code_point,
      [](const CaseMapping& mapping, std::uint32_t c) { return mapping.from < c; });
  if (found != end && found->from == code_point)
    return found->lower;
  return code_point;
}

bool unicode_is_letter_or_mark(std::uint32_t code_point) {
  if (code_point < 0x80)
    return (code_point | 0x20) >= 'a' && (code_point | 0x20) <= 'z';
  return in_ranges(std::begin(kLetterOrMarkRanges), std::end(kLetterOrMarkRanges), code_point);
}

bool unicode_may_be_letter(std::uint32_t code_point) {
  // In ASCII the printable characters but TeX's digits, its "." of a
  // pattern, and those that plain TeX and LaTeX give a category of their
  // own (escape, groups, comment, math, alignment, parameter, scripts,
  // tie): a loader sets the \lccode of such as "'" and "-", not their
  // category.
  if (code_point < 0x80)
    return (kAsciiLetters[code_point / 64] >> (code_point % 64) & 1) != 0;
  // Past ASCII the C1 controls, the surrogates, the noncharacters and
  // Unicode's separators.
  if (code_point <= 0x9F || (code_point >= 0xD800 && code_point <= 0xDFFF) ||
      code_point > 0x10FFFF || (code_point >= 0xFDD0 && code_point <= 0xFDEF) ||
      (code_point & 0xFFFE) == 0xFFFE)
    return false;
  return !in_ranges(std::begin(kSeparatorRanges), std::end(kSeparatorRanges), code_point);
}

void unicode_for_each_lowercase(void (*visit)(void* context, std::uint32_t from,
                                              std::uint32_t lower),
                                void* context) {
  for (const CaseMapping& mapping : kLowercaseMappings)
    visit(context, mapping.from, mapping.lower);
}

namespace {

// The length of the character a lead byte starts and the range of its
// second byte; length 0 for a byte that starts none.
LeadByte lead_byte(std::uint8_t byte) {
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

// Whether a code point lies in one of the sorted ranges from begin to end.
bool in_ranges(const CodePointRange* begin, const CodePointRange* end, std::uint32_t code_point) {
  const auto* found = std::upper_bound(
      begin, end, code_point,
      [](std::uint32_t c, const CodePointRange& range) { return c < range.first; });
  return found != begin && code_point <= (found - 1)->last;
}

}  // namespace

}  // namespace tex_rules
