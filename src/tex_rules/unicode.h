// The few character properties TeX's rules need, from Unicode's own data
// (a table generated at build time from UnicodeData.txt).
#pragma once

#include <cstdint>

namespace tex_rules {

// The simple lower-case mapping of a code point, or the code point itself.
std::uint32_t unicode_lowercase(std::uint32_t code_point);

// Whether Unicode calls a character a letter or a mark (general category
// L* or M*): the characters a Unicode TeX format gives an \lccode.
bool unicode_is_letter_or_mark(std::uint32_t code_point);

// Whether a character may be a letter of a pattern or exception, as a
// language's loader may give it an \lccode: any but a digit, ".", a
// control character, a separator, a noncharacter, and the ASCII characters
// that TeX's formats read as commands, groups, comments or spaces.
bool unicode_may_be_letter(std::uint32_t code_point);

// Calls visit for every code point that has a simple lower-case mapping,
// with that mapping.
void unicode_for_each_lowercase(void (*visit)(void* context, std::uint32_t from,
                                              std::uint32_t lower),
                                void* context);

}  // namespace tex_rules
