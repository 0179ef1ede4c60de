// Packing the trie, for the sets too large for the automaton: each node's
// children at a base of their own, the entries of many nodes interleaved.
#include "tex_rules/tex_tables.h"
#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace utf8;

namespace tex_rules {

using namespace loading;

namespace {

// The trie's nodes numbered breadth first: each one's build node and code,
// and where its children start among the numbers (they follow one another;
// children[count] ends the last).
struct BreadthFirst {
  std::vector<std::uint32_t, memory::UnsetAllocator<std::uint32_t>> builds;
  std::vector<std::uint16_t, memory::UnsetAllocator<std::uint16_t>> codes;
  std::vector<std::uint32_t, memory::UnsetAllocator<std::uint32_t>> children;
};

BreadthFirst breadth_first(const TexPatternTables& set);
void pack_in_order(TexPatternTables& set, const BreadthFirst& order);
std::uint32_t next_free(const std::vector<std::uint64_t>& free_bits, std::uint32_t at);
std::uint64_t free_bits_at(const std::vector<std::uint64_t>& free_bits, std::uint32_t at);
std::uint32_t find_base(const std::vector<std::uint64_t>& free_bits, const std::uint32_t* codes,
                        std::size_t family, std::uint32_t first_free, std::uint32_t& crowded_from);

}  // namespace

namespace {

// Numbers the trie's nodes breadth first, the root 0, each node's children
// one after another.
BreadthFirst breadth_first(const TexPatternTables& set) {
  const std::size_t node_count = set.build_nodes.size();
  BreadthFirst order;
  order.builds.resize(node_count);
  order.builds[0] = 0;
  order.codes.resize(node_count);
  order.codes[0] = 0;
  order.children.resize(node_count + 1);
  std::size_t count = 1;
  for (std::size_t next = 0; next < node_count; next++) {
    order.children[next] = static_cast<std::uint32_t>(count);
    for (std::uint32_t child = set.build_nodes[order.builds[next]].first_child; child != 0;
         child = set.build_nodes[child].next_sibling) {
      order.builds[count] = child;
      order.codes[count] = set.build_nodes[child].code;
      count++;
    }
  }
  order.children[node_count] = static_cast<std::uint32_t>(count);
  return order;
}

// Packs the trie into one table, as TeX packs its own: each node's
// children go where all their entries are free, a child is found in one
// step, at its parent's base plus its code, and is known by its check.  The
// nodes are placed breadth first, each family at the first place that fits
// from the lowest free entry on; a bitmap of the free entries tests 64
// places at once.  Families of several children are looked for from where
// the table thinned out last: where a search took long, the holes are
// mostly too small for them, and looking there again would make the
// packing of a large set take time that grows with its square.
void pack_in_order(TexPatternTables& set, const BreadthFirst& order) {
  const auto width = static_cast<std::uint32_t>(set.letters.size());
  const std::size_t node_count = order.builds.size();
  // Any base plus any code must lie inside the table: a node without
  // children has base 0.
  const TexTrieEntry free_entry{0, kTexNoParent};
  set.trie.clear();
  set.trie.reserve(node_count + node_count / 16 + std::size_t{2} * width + 64);
  set.trie.resize(width, free_entry);
  set.trie[0].check = kRootMark;
  // Bit e: entry e is free.  The bits run on past the table, all free, far
  // enough for any family placed at its end.
  auto bits_for = [width](std::size_t size) { return (size + width + 128) / 64 + 1; };
  std::vector<std::uint64_t> free_bits(bits_for(set.trie.size()), ~std::uint64_t{0});
  free_bits[0] &= ~std::uint64_t{1};

  // The entry of each node, by its number.
  std::vector<std::uint32_t, memory::ZeroedAllocator<std::uint32_t>> entries(node_count);
  std::vector<std::uint32_t> codes(width);
  std::uint32_t first_free = 1;
  std::uint32_t crowded_from = 0;
  for (std::size_t next = 0; next < node_count; next++) {
    const std::uint32_t first = order.children[next];
    const std::uint32_t end = order.children[next + 1];
    if (first == end)
      continue;
    const std::uint32_t family = end - first;
    std::copy(order.codes.begin() + first, order.codes.begin() + end, codes.begin());
    std::iter_swap(codes.begin(), std::min_element(codes.begin(), codes.begin() + family));
    first_free = next_free(free_bits, first_free);
    std::uint32_t base = family == 1
                             ? next_free(free_bits, std::max(first_free, codes[0])) - codes[0]
                             : find_base(free_bits, codes.data(), family, first_free, crowded_from);
    if (set.trie.size() < base + width) {
      set.trie.resize(base + width, free_entry);
      free_bits.resize(bits_for(set.trie.size()), ~std::uint64_t{0});
    }
    const std::uint32_t parent = entries[next];
    set.trie[parent].base = base;
    for (std::uint32_t child = first; child < end; child++) {
      std::uint32_t entry = base + order.codes[child];
      set.trie[entry].check = parent;
      free_bits[entry / 64] &= ~(std::uint64_t{1} << (entry % 64));
      entries[child] = entry;
    }
  }
  set.trie_patterns =
      std::vector<std::uint32_t, memory::ZeroedAllocator<std::uint32_t>>(set.trie.size());
  for (std::size_t i = 0; i < node_count; i++)
    set.trie_patterns[entries[i]] = set.build_nodes[order.builds[i]].pattern;
}

// The first free entry at or above at (there is one past the table).
std::uint32_t next_free(const std::vector<std::uint64_t>& free_bits, std::uint32_t at) {
  std::size_t word = at / 64;
  std::uint64_t bits = free_bits[word] & (~std::uint64_t{0} << (at % 64));
  while (bits == 0)
    bits = free_bits[++word];
  return static_cast<std::uint32_t>(word * 64 + std::countr_zero(bits));
}

// The 64 bits of the free entries from at on.
std::uint64_t free_bits_at(const std::vector<std::uint64_t>& free_bits, std::uint32_t at) {
  std::size_t word = at / 64;
  unsigned shift = at % 64;
  std::uint64_t low = free_bits[word] >> shift;
  // Two steps, as a shift by 64 is undefined.
  return low | (free_bits[word + 1] << 1 << (63 - shift));
}

// The base for a family of several children (their codes, the lowest
// first): the lowest place from the first free entry on, and from where
// the table thinned out, at which all their entries are free.
std::uint32_t find_base(const std::vector<std::uint64_t>& free_bits, const std::uint32_t* codes,
                        std::size_t family, std::uint32_t first_free, std::uint32_t& crowded_from) {
  const std::uint32_t lowest = codes[0];
  // The places of the lowest child's entry are searched: the others lie
  // their code's distance above it, the near ones tested 64 places at once
  // and the far ones at each place that passed.
  std::uint32_t near[64];
  std::size_t near_count = 0;
  bool far = false;
  for (std::size_t i = 1; i < family; i++) {
    if (codes[i] - lowest < 64) {
      near[near_count++] = codes[i] - lowest;
    } else {
      far = true;
    }
  }
  std::uint32_t from = std::max({first_free, lowest, crowded_from});
  std::size_t word = from / 64;
  std::uint64_t places = ~std::uint64_t{0} << (from % 64);
  for (int words_searched = 0;; words_searched++, word++, places = ~std::uint64_t{0}) {
    if (words_searched == 1)
      crowded_from = static_cast<std::uint32_t>(word * 64);
    places &= free_bits[word];
    for (std::size_t i = 0; i < near_count && places != 0; i++)
      places &= free_bits_at(free_bits, static_cast<std::uint32_t>(word * 64 + near[i]));
    for (; places != 0; places &= places - 1) {
      auto at = static_cast<std::uint32_t>(word * 64 + std::countr_zero(places));
      bool fits = true;
      for (std::size_t i = 1; far && i < family && fits; i++) {
        std::uint32_t entry = at + codes[i] - lowest;
        fits = (free_bits[entry / 64] >> (entry % 64) & 1) != 0;
      }
      if (fits)
        return at - lowest;
    }
  }
}

}  // namespace

namespace loading {

void pack_trie(TexPatternTables& set) {
  pack_in_order(set, breadth_first(set));
}

}  // namespace loading

}  // namespace tex_rules
