// A pattern set as a whole: made, moved and asked about, and finished,
// its tables for matching built by the stages of loading.
#include "tex_rules/tex_tables.h"
#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace utf8;

namespace tex_rules {

using namespace loading;

namespace {

void build_tables(TexPatternTables& set);

}  // namespace

TexPatternSet::TexPatternSet() noexcept {
  ::new (static_cast<void*>(room_)) TexPatternTables;
}

TexPatternSet::~TexPatternSet() {
  tables().~TexPatternTables();
}

TexPatternSet::TexPatternSet(TexPatternSet&& other) noexcept {
  ::new (static_cast<void*>(room_)) TexPatternTables(std::move(other.tables()));
}

TexPatternSet& TexPatternSet::operator=(TexPatternSet&& other) noexcept {
  tables() = std::move(other.tables());
  return *this;
}

std::size_t tex_pattern_count(const TexPatternSet& set) {
  return set.tables().patterns.size();
}

std::size_t tex_exception_count(const TexPatternSet& set) {
  return set.tables().exceptions.size();
}

const std::vector<TexProblem>& tex_problems(const TexPatternSet& set) {
  return set.tables().problems;
}

void tex_limit_automaton(TexPatternSet& set, std::size_t entries) {
  set.tables().automaton_budget = entries;
}

bool tex_is_finished(const TexPatternSet& set) {
  return set.tables().finished;
}

bool tex_has_automaton(const TexPatternSet& set) {
  return !set.tables().automaton.empty();
}

void tex_adopt_source(TexPatternSet& patterns, std::vector<unsigned char>&& bytes) {
  TexPatternTables& set = patterns.tables();
  // Offsets with kTexInSource must stay below it.
  if (set.source.empty() && bytes.size() < kTexInSource)
    set.source = std::move(bytes);
}

bool tex_finish_patterns(TexPatternSet& patterns) {
  TexPatternTables& set = patterns.tables();
  start_tables(set);
  if (!set.finished) {
    // The letters of no pattern or exception share the last code.  ASCII's
    // get it in the table, so that their bytes are known at once (an upper
    // case letter of one of the patterns gets that one's code below).
    if (set.letters.size() > kMostCodes) {
      refuse(set, 0, "more than 65,533 letters: no code is left for the letters of no pattern");
    } else {
      set.other_letter_code = static_cast<std::uint16_t>(set.letters.size());
      set.letters.push_back(0);
      for (std::uint32_t c = 0; c < 0x80; c++) {
        if (code_of(set, c) == 0 && code_of(set, unicode_lowercase(c)) == 0 &&
            unicode_is_letter_or_mark(c))
          set_code(set, c, set.other_letter_code);
      }
    }
    add_uppercase_forms(set);
    hash_exceptions(set);
    set.build_nodes.resize(set.nodes_used);
    set.raises.resize(set.raises_used);
    set.patterns.resize(set.patterns_used);
    build_tables(set);
    for (std::uint32_t c = 0; c < 256; c++)
      set.byte_codes[c] = c < 0x80 ? static_cast<std::uint16_t>(code_of(set, c)) : kTexDecodeFirst;
    set.build_nodes.clear();
    set.build_nodes.shrink_to_fit();
    set.child_slots.clear();
    set.child_slots.shrink_to_fit();
    set.finished = true;
  }
  return set.problems.empty();
}

TexSourceText tex_pattern_text(const TexPatternSet& patterns, std::uint32_t p) {
  const TexPatternTables& set = patterns.tables();
  const TexPattern& pattern = set.patterns.at(p);
  return {kept_text(set, pattern.text_begin, pattern.text_length), pattern.line};
}

TexSourceText tex_exception_text(const TexPatternSet& patterns, std::uint32_t e) {
  const TexPatternTables& set = patterns.tables();
  const TexException& exception = set.exceptions.at(e);
  return {kept_text(set, exception.text_begin, exception.text_length), exception.line};
}

namespace loading {

// Records a problem at a line; returns false for the caller to pass on.
bool refuse(TexPatternTables& set, std::uint32_t line, std::string message) {
  set.problems.push_back({line, std::move(message)});
  return false;
}

// Refuses a character that is no letter.  The messages of the loop over a
// pattern's characters are made apart, out of the loop's way.
bool refuse_character(TexPatternTables& set, std::uint32_t line, std::uint32_t code_point) {
  return refuse(set, line, "not a letter: " + character_name(code_point));
}

// A character as a message shows it: itself when printable, else U+XXXX.
std::string character_name(std::uint32_t code_point) {
  if (code_point >= 0x21 && code_point < 0x7F)
    return std::string("\"") + static_cast<char>(code_point) + "\"";
  const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (int shift = 20; shift >= 0; shift -= 4) {
    if (shift < 16 || (code_point >> shift) != 0)
      hex += digits[code_point >> shift & 0xF];
  }
  return "U+" + hex;
}

}  // namespace loading

namespace {

// Makes the complete automaton of the trie, or when that would pass its
// budget, packs the trie for the walks from each start.
void build_tables(TexPatternTables& set) {
  set.automaton_width = (static_cast<std::uint32_t>(set.letters.size()) + 7) & ~std::uint32_t{7};
  set.trie_outputs.assign(1, {0, 0});
  if (set.build_nodes.size() * set.automaton_width <= set.automaton_budget) {
    complete_automaton(set);
  } else {
    pack_trie(set);
  }
}

}  // namespace

}  // namespace tex_rules
