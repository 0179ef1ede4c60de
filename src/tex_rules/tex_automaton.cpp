// The trie made a complete automaton over the dotted word (Aho and
// Corasick's): one table step a character, each node's digits merged with
// those of its suffixes.
#include "tex_rules/tex_tables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace utf8;

namespace tex_rules {

using namespace loading;

namespace {

template <bool kLong>
void make_automaton(TexPatternTables& set);
void merge_digits(const TexDigitRow& from, TexDigitRow& to);
void copy_row(const std::uint32_t* from, std::uint32_t width, std::uint32_t* to);
void merge_long_digits(TexPatternTables& set, std::size_t number, std::uint32_t fail,
                       std::uint32_t p, int depth);

}  // namespace

namespace {

// A node of the automaton as it is numbered: its build node and its
// failure node's number.
struct NumberedNode {
  std::uint32_t build;
  std::uint32_t fail;
};

// Fills the complete automaton, numbering the nodes breadth first (the
// root 0, each node's children one after another) as it goes, so that a
// node's failure node (of its longest proper suffix that is a node too),
// being less deep, is done before it.  A node's row is its failure node's
// with its own children written over it; the failure node of its child by
// a code is where its failure node's row leads by that code (the root's
// children fail to the root).  A node without children, most of them,
// keeps its failure node's row.  Its digits are its failure node's, merged
// with its own pattern's, the larger where both have one.  The rows start
// as zero, which the root's keeps where it has no child.  Only a pattern of
// 16 letters or more can have a digit 16 or more back (kLong).
template <bool kLong>
void make_automaton(TexPatternTables& set) {
  const std::uint32_t width = set.automaton_width;
  const std::size_t count = set.build_nodes.size();
  const TexBuildNode* const nodes = set.build_nodes.data();
  set.automaton = decltype(set.automaton)(std::max<std::size_t>(set.parent_nodes, 1) * width);
  set.automaton_rows = decltype(set.automaton_rows)(count);
  set.automaton_digits = decltype(set.automaton_digits)(count);
  set.automaton_long = decltype(set.automaton_long)(count);
  set.automaton_depths.resize(count);
  set.trie_patterns = std::vector<std::uint32_t, memory::ZeroedAllocator<std::uint32_t>>(count);
  // The build node and the failure node of each number.
  std::vector<NumberedNode, memory::UnsetAllocator<NumberedNode>> numbers(count);
  // The tables through plain pointers: the digits and depths are bytes,
  // and a byte written through a vector would make every table's place be
  // read again.
  std::uint32_t* const automaton = set.automaton.data();
  std::uint32_t* const rows = set.automaton_rows.data();
  TexDigitRow* const digit_rows = set.automaton_digits.data();
  std::uint8_t* const depths = set.automaton_depths.data();
  std::uint32_t* const patterns_at = set.trie_patterns.data();
  NumberedNode* const numbered_nodes = numbers.data();
  const TexPattern* const patterns = set.patterns.data();
  const TexRaise* const raises = set.raises.data();

  // The root: its row leads to its children, and each of them fails to it.
  std::uint32_t numbered = 1;
  for (std::uint32_t child = nodes[0].first_child; child != 0; child = nodes[child].next_sibling) {
    numbered_nodes[numbered] = {child, 0};
    depths[numbered] = 1;
    automaton[nodes[child].code] = numbered;
    numbered++;
  }
  depths[0] = 0;
  std::uint32_t next_row = width;
  for (std::size_t number = 1; number < count; number++) {
    const NumberedNode numbered_node = numbered_nodes[number];
    const TexBuildNode& node = nodes[numbered_node.build];
    const std::uint32_t fail = numbered_node.fail;
    const int depth = depths[number];
    TexDigitRow digits = digit_rows[fail];
    const std::uint32_t p = node.pattern;
    patterns_at[number] = p;
    bool long_digit = kLong && set.automaton_long[fail] != 0;
    if (p != 0) {
      // A pattern has one digit a gap at most.
      TexDigitRow own{};
      const TexPattern& pattern = patterns[p - 1];
      const TexRaise* raise = raises + pattern.first_raise;
      for (const TexRaise* last = raise + pattern.raise_count; raise != last; raise++) {
        const int distance = depth - raise->offset;
        if (!kLong || distance < 16) {
          own.digits[15 - distance] = raise->value;
        } else {
          long_digit = true;
        }
      }
      merge_digits(own, digits);
    }
    digit_rows[number] = digits;
    if (kLong && long_digit)
      merge_long_digits(set, number, fail, p, depth);
    const std::uint32_t fail_row = rows[fail];
    if (node.first_child == 0) {
      rows[number] = fail_row;
      continue;
    }
    std::uint32_t* const row = automaton + next_row;
    rows[number] = next_row;
    next_row += width;
    const std::uint32_t* const fail_entries = automaton + fail_row;
    copy_row(fail_entries, width, row);
    const auto child_depth = static_cast<std::uint8_t>(depth + 1);
    for (std::uint32_t child = node.first_child; child != 0; child = nodes[child].next_sibling) {
      const std::uint32_t code = nodes[child].code;
      numbered_nodes[numbered] = {child, fail_entries[code]};
      depths[numbered] = child_depth;
      row[code] = numbered;
      numbered++;
    }
  }
}

// Raises each digit of to where from's is larger.
void merge_digits(const TexDigitRow& from, TexDigitRow& to) {
#if defined(__SSE2__)
  __m128i merged = _mm_max_epu8(_mm_load_si128(reinterpret_cast<const __m128i*>(from.digits)),
                                _mm_load_si128(reinterpret_cast<const __m128i*>(to.digits)));
  _mm_store_si128(reinterpret_cast<__m128i*>(to.digits), merged);
#else
  for (int d = 0; d < 16; d++)
    to.digits[d] = std::max(to.digits[d], from.digits[d]);
#endif
}

// Copies a row of the automaton, of a multiple of 8 entries: by the C
// library's copy, which moves the widest words the machine has.
void copy_row(const std::uint32_t* from, std::uint32_t width, std::uint32_t* to) {
  std::memcpy(to, from, width * sizeof(std::uint32_t));
}

// Lists in trie_outputs the merged digits of a node with one 16 or more
// back: its failure node's (its list, or its digit row when it has none
// so far back) and its own pattern's (p, plus one; 0 for none).
void merge_long_digits(TexPatternTables& set, std::size_t number, std::uint32_t fail,
                       std::uint32_t p, int depth) {
  std::uint8_t best[kTexWordLetters + 2] = {};
  if (set.automaton_long[fail] != 0) {
    for (const TexRaise* r = set.trie_outputs.data() + set.automaton_long[fail]; r->value != 0; r++)
      best[r->offset] = r->value;
  } else {
    for (int d = 0; d < 16; d++)
      best[d] = set.automaton_digits[fail].digits[15 - d];
  }
  if (p != 0) {
    const TexPattern& pattern = set.patterns[p - 1];
    for (std::uint32_t i = 0; i < pattern.raise_count; i++) {
      const TexRaise& raise = set.raises[pattern.first_raise + i];
      std::uint8_t& b = best[depth - raise.offset];
      b = std::max(b, raise.value);
    }
  }
  set.automaton_long[number] = static_cast<std::uint32_t>(set.trie_outputs.size());
  for (int d = 0; d <= depth; d++) {
    if (best[d] != 0)
      set.trie_outputs.push_back({static_cast<std::uint8_t>(d), best[d]});
  }
  set.trie_outputs.push_back({0, 0});
}

}  // namespace

namespace loading {

void complete_automaton(TexPatternTables& set) {
  if (set.long_patterns) {
    make_automaton<true>(set);
  } else {
    make_automaton<false>(set);
  }
}

}  // namespace loading

}  // namespace tex_rules
