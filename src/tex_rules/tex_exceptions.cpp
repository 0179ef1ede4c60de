// The exceptions: read as TeX reads \hyphenation, and hashed by their
// letters for matching.
#include "tex_rules/tex_tables.h"
#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace utf8;

namespace tex_rules {

using namespace loading;

// The exception tables grow only after the whole text has been read, so a refused text leaves no
// partial exception in them. A text without letters, empty or all hyphens, is accepted but stores
// nothing.
bool tex_add_exception(TexPatternSet& patterns, std::string_view text, std::uint32_t line) {
  TexPatternTables& set = patterns.tables();
  start_tables(set);
  if (set.finished)
    return refuse(set, line, "exception added after the patterns were finished");
  // As TeX reads \hyphenation: a "-" is a hyphen after the letters so far;
  // letters after the 63rd are dropped.
  std::uint16_t codes[kTexWordLetters];
  int n = 0;
  std::uint64_t hyphens = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t code_point = 0;
    int length = decode_utf8(text, at, code_point);
    if (length == 0)
      return refuse(set, line, "invalid UTF-8");
    at += length;
    // Bit n stands for the gap after n letters: "ta-ble" meets its hyphen at n = 2 and sets bit 2,
    // while a leading "-" sets bit 0.
    if (code_point == '-') {
      if (n < kTexWordLetters)
        hyphens |= std::uint64_t{1} << n;
      continue;
    }
    // Letters beyond the 63rd still pass through here, so a bad character in the dropped tail
    // refuses the exception too.
    std::uint32_t code = typed_letter_code(set, code_point);
    if (code == 0)
      return refuse(set, line, "not a letter: " + character_name(code_point));
    if (code == kNoCodeLeft)
      return refuse(set, line, "more than 65,534 letters");
    if (n < kTexWordLetters)
      codes[n++] = static_cast<std::uint16_t>(code);
  }
  if (n == 0)
    return true;
  // The size of exception_codes becomes first_code, so this must come before the insert below.
  TexException exception{keep_text(set, text),
                         static_cast<std::uint32_t>(text.size()),
                         line,
                         static_cast<std::uint32_t>(set.exception_codes.size()),
                         static_cast<std::uint32_t>(n),
                         hyphens};
  set.exception_codes.insert(set.exception_codes.end(), codes, codes + n);
  set.exceptions.push_back(exception);
  return true;
}

// Unsigned wraparound is intended. find_exception starts its probe from this same hash, so filling
// and lookup must agree on it.
std::uint32_t tex_exception_hash(const std::uint16_t* codes, int count) {
  std::uint32_t hash = 2166136261U;
  for (int i = 0; i < count; i++)
    hash = (hash ^ codes[i]) * 16777619U;
  return hash;
}

namespace loading {

// Fills the open hash of exceptions and its filter; a later exception for
// the same letters takes the place of the earlier.
void hash_exceptions(TexPatternTables& set) {
  std::size_t room = 2;
  // A power of two lets a mask replace the remainder, and at least half the slots stay empty, so
  // every probe ends: 3 exceptions get 8 slots. With none, room stays 2 and lookups still have a
  // filter word to read.
  while (room < 2 * set.exceptions.size())
    room *= 2;
  set.exception_slots.assign(room, 0);
  set.exception_filter.assign(room, 0);
  std::size_t filter_bits = room * 64;
  for (std::uint32_t e = 0; e < set.exceptions.size(); e++) {
    const TexException& exception = set.exceptions[e];
    const std::uint16_t* codes = set.exception_codes.data() + exception.first_code;
    int n = static_cast<int>(exception.letter_count);
    std::size_t slot = tex_exception_hash(codes, n) & (room - 1);
    // Linear probing stops at an empty slot or at equal letters, whose slot is then overwritten.
    while (set.exception_slots[slot] != 0) {
      const TexException& other = set.exceptions[set.exception_slots[slot] - 1];
      if (other.letter_count == exception.letter_count &&
          std::equal(codes, codes + n, set.exception_codes.data() + other.first_code))
        break;
      slot = (slot + 1) & (room - 1);
    }
    // Stored as index plus one, since 0 marks an empty slot.
    set.exception_slots[slot] = e + 1;
    // A clear bit proves a word is no exception; a set one may be shared, so the lookup still
    // compares letters.
    std::uint32_t bit = tex_exception_filter_bit(codes, n, filter_bits);
    set.exception_filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
}

}  // namespace loading

}  // namespace tex_rules
