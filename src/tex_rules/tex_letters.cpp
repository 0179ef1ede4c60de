// The letters and texts of a pattern set: the code of each letter by its
// code point, the letters typed in patterns and exceptions, the upper-case
// forms, and the texts kept for messages and traces.
#include "tex_rules/tex_tables.h"
#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace utf8;

namespace tex_rules {

using namespace loading;

namespace {

std::uint32_t add_letter(TexPatternTables& set, std::uint32_t code_point);
template <std::size_t kBytes>
void copy_bytes(const char* from, char* to);

}  // namespace

namespace loading {

// Lays out the empty tables: no letter yet, the root alone.
void lay_out_tables(TexPatternTables& set) {
  set.code_block_of.assign(kBlockCount, 0);
  set.code_blocks.assign(kBlockSize, 0);
  set.letters.assign({0, '.'});
  grow_room(set.build_nodes, 1024);
  set.nodes_used = 1;  // the root
  set.child_slots = ChildSlots(1024);
  for (std::uint32_t digit = 0; digit <= 9; digit++)
    set.pattern_bytes['0' + digit] = kDigitMark + digit;
  set.pattern_bytes[static_cast<unsigned char>('.')] = kTexEdgeCode;
  for (unsigned char space : {' ', '\t', '\r', '\f', '\v'})
    set.pattern_bytes[space] = kSeparatorMark;
  set.pattern_bytes[static_cast<unsigned char>('\n')] = kLineEndMark;
  set.pattern_bytes[static_cast<unsigned char>('%')] = kCommentMark;
}

// Gives a code point a letter code, with a block of its own for its part
// of the code space.
void set_code(TexPatternTables& set, std::uint32_t code_point, std::uint32_t code) {
  std::uint32_t& block = set.code_block_of[code_point / kBlockSize];
  if (block == 0) {
    block = static_cast<std::uint32_t>(set.code_blocks.size());
    set.code_blocks.resize(set.code_blocks.size() + kBlockSize, 0);
  }
  set.code_blocks[block + code_point % kBlockSize] = static_cast<std::uint16_t>(code);
}

// Keeps a source text for messages and traces; returns where it is.  A
// text in the adopted source stays there.
std::uint32_t keep_text(TexPatternTables& set, std::string_view text) {
  const std::size_t n = text.size();
  const auto at = reinterpret_cast<std::uintptr_t>(text.data());
  const auto source = reinterpret_cast<std::uintptr_t>(set.source.data());
  if (n <= set.source.size() && at - source <= set.source.size() - n)
    return static_cast<std::uint32_t>(at - source) | kTexInSource;
  const std::size_t begin = set.text_length;
  if (set.texts.size() - begin < n)
    make_text_room(set, n);
  set.text_length += n;
  char* to = set.texts.data() + begin;
  const char* from = text.data();
  // A pattern's text is short: copied as two words that may overlap.
  if (n >= 8 && n <= 16) {
    copy_bytes<8>(from, to);
    copy_bytes<8>(from + n - 8, to + n - 8);
  } else if (n >= 4 && n < 8) {
    copy_bytes<4>(from, to);
    copy_bytes<4>(from + n - 4, to + n - 4);
  } else {
    std::copy_n(from, n, to);  // which copies nothing from the null data of an empty view
  }
  return static_cast<std::uint32_t>(begin);
}

// A text kept by keep_text.
std::string_view kept_text(const TexPatternTables& set, std::uint32_t begin, std::uint32_t length) {
  if ((begin & kTexInSource) != 0) {
    return std::string_view(reinterpret_cast<const char*>(set.source.data()), set.source.size())
        .substr(begin & ~kTexInSource, length);
  }
  return std::string_view(set.texts.data(), set.text_length).substr(begin, length);
}

// The code of a letter typed for the first time, as typed_letter_code
// gives it, remembered for the next time.
std::uint32_t classify_letter(TexPatternTables& set, std::uint32_t code_point) {
  if (!unicode_may_be_letter(code_point))
    return 0;
  std::uint32_t code = add_letter(set, unicode_lowercase(code_point));
  if (code == 0)
    return kNoCodeLeft;
  if (code_point < 0x80) {
    set.typed_ascii[code_point] = code;
    set.pattern_bytes[code_point] = code;
  } else {
    set.typed_letters[typed_letter_slot(code_point)] = {code_point, code};
    if (code_point < 0x800)
      set.pattern_two_bytes[code_point] = code;
  }
  return code;
}

// Makes room in texts for at least bytes more, twice what they take at
// least, so that growing them copies each byte a few times at most.
void make_text_room(TexPatternTables& set, std::size_t bytes) {
  set.texts.resize(std::max(2 * set.texts.size(), set.text_length + bytes + 4096));
}

// Gives each upper-case form of a letter the letter's code, so that it is
// matched as that letter.
void add_uppercase_forms(TexPatternTables& set) {
  unicode_for_each_lowercase(
      [](void* context, std::uint32_t from, std::uint32_t lower) {
        auto& patterns = *static_cast<TexPatternTables*>(context);
        std::uint32_t code = code_of(patterns, lower);
        if (code != 0 && code_of(patterns, from) == 0)
          set_code(patterns, from, code);
      },
      &set);
}

}  // namespace loading

namespace {

// The code of a letter, given one when it is new; 0 when the codes have
// run out.
std::uint32_t add_letter(TexPatternTables& set, std::uint32_t code_point) {
  std::uint32_t code = code_of(set, code_point);
  if (code != 0)
    return code;
  if (set.letters.size() > kMostCodes)
    return 0;
  code = static_cast<std::uint32_t>(set.letters.size());
  set.letters.push_back(code_point);
  set_code(set, code_point, code);
  return code;
}

// Copies a few bytes at once, as one word of the machine.
template <std::size_t kBytes>
void copy_bytes(const char* from, char* to) {
  char word[kBytes];
  std::memcpy(word, from, kBytes);
  std::memcpy(to, word, kBytes);
}

}  // namespace

}  // namespace tex_rules
