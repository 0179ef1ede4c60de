// The character properties of the generated table.
#include "tex_rules/unicode.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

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

bool in_ranges(const CodePointRange* begin, const CodePointRange* end, std::uint32_t code_point);

}  // namespace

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

// Whether a code point lies in one of the sorted ranges from begin to end.
bool in_ranges(const CodePointRange* begin, const CodePointRange* end, std::uint32_t code_point) {
  const auto* found = std::upper_bound(
      begin, end, code_point,
      [](std::uint32_t c, const CodePointRange& range) { return c < range.first; });
  return found != begin && code_point <= (found - 1)->last;
}

}  // namespace

}  // namespace tex_rules
