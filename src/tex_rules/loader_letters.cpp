// The characters that a loader makes letters, found by Unicode's classes.
#include "tex_rules/loader_letters.h"

#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace sources;
using namespace utf8;

namespace tex_rules {

namespace {

std::string tex_character(std::uint32_t code_point);

}  // namespace

// Adds to what letters already holds, so calls for patterns and for exceptions can share one
// count. The views and pointers kept point into the items' text, which must outlive letters.
void find_loader_letters(const std::vector<SourceItem>& items, bool exceptions,
                         LoaderLetters& letters) {
  for (const SourceItem& item : items) {
    std::uint32_t code_point = 0;
    for (std::size_t at = 0, length = 0; at < item.text.size(); at += length) {
      length = static_cast<std::size_t>(decode_utf8(item.text, at, code_point));
      // A length of 0 would leave at in place for ever, so the rest of the item is skipped;
      // letters found before it stay.
      if (length == 0)
        break;
      if (code_point == '.' || (exceptions && code_point == '-') ||
          !unicode_may_be_letter(code_point) || unicode_is_letter_or_mark(code_point))
        continue;
      // The size before the push is the new letter's place in found, so the push must follow at
      // once.
      auto [place, is_new] = letters.index.try_emplace(code_point, letters.found.size());
      if (is_new) {
        letters.found.push_back(
            {code_point, item.line, item.text, item.text.substr(at, length), item.text.data(), 1});
        continue;
      }
      LoaderLetter& same = letters.found[place->second];
      // Compares addresses, not contents: a character twice in one item counts once, while equal
      // texts stored apart count as two items.
      if (same.last_item != item.text.data()) {
        same.last_item = item.text.data();
        same.items++;
      }
    }
  }
}

void warn_of_loader_letters(const LoaderLetters& letters, Diagnostics& diagnostics) {
  for (const LoaderLetter& letter : letters.found) {
    std::uint32_t c = letter.code_point;
    std::string count = std::to_string(letter.items);
    std::string_view rule =
        "\" is no letter or mark to Unicode: TeX takes it as a letter where the loader sets "
        "\\lccode";
    add_warning(diagnostics, letter.line,
                joined({"'", shown_pattern(letter.item), "': \"", shown_pattern(letter.character),
                        rule, tex_character(c), "=", tex_character(unicode_lowercase(c)), " (",
                        count, letter.items == 1 ? " item holds it)" : " items hold it)"}));
  }
}

namespace {

// A character as TeX's \lccode names it: `\x for printable ASCII (from
// "!" to "~", one unsigned comparison), else its code in hexadecimal, "2019.
std::string tex_character(std::uint32_t code_point) {
  // Below "!" the subtraction wraps round: a space, 0x20, gives 0xFFFFFFFF and goes on to
  // hexadecimal.
  if (code_point - 0x21 < 0x7F - 0x21)
    return std::string("`\\") + static_cast<char>(code_point);
  const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (int shift = 20; shift >= 0; shift -= 4) {
    // The last four digits are kept even when zero, the two above only from the first nonzero one:
    // 0xAD gives 00AD, 0x1F600 gives 1F600.
    if (shift < 16 || (code_point >> shift) != 0)
      hex += digits[code_point >> shift & 0xF];
  }
  return "\"" + hex;
}

}  // namespace

}  // namespace tex_rules
