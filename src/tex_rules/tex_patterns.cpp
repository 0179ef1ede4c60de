// Loading patterns and exceptions, and packing them into the tables that
// tex_hyphenate reads.
#include "tex_rules/tex_patterns.h"

#include <algorithm>
#include <bit>

#include "tex_rules/unicode.h"

namespace {

// The letter codes: a block of 256 code points for each of 0x1100.
constexpr std::uint32_t kBlockSize = 256;
constexpr std::uint32_t kBlockCount = 0x110000 / kBlockSize;
constexpr std::uint32_t kMostCodes = 0xFFFF;
// Marks the root's entry, which is no node's child.
constexpr std::uint32_t kRootMark = kTexNoParent - 1;
// What typed_letter_code gives when the letter codes have run out.
constexpr std::uint32_t kNoCodeLeft = 0xFFFFFFFF;

// Farther than any digit of a node lies from its end.
constexpr int kNoDistance = kTexWordLetters + 2;

using ChildSlots = std::vector<TexChildSlot, TexZeroed<TexChildSlot>>;

bool refuse(TexPatternSet& set, std::uint32_t line, std::string message);
std::string character_name(std::uint32_t code_point);
void start_tables(TexPatternSet& set);
std::uint32_t code_of(const TexPatternSet& set, std::uint32_t code_point);
void set_code(TexPatternSet& set, std::uint32_t code_point, std::uint32_t code);
std::uint32_t add_letter(TexPatternSet& set, std::uint32_t code_point);
std::uint32_t typed_letter_code(TexPatternSet& set, std::uint32_t code_point);
std::uint32_t keep_text(TexPatternSet& set, std::string_view text);
std::uint32_t add_to_trie(TexPatternSet& set, const std::uint32_t* codes, int k);
std::uint32_t child_of(TexPatternSet& set, std::uint32_t node, std::uint32_t code);
std::size_t child_slot(const ChildSlots& slots, std::uint32_t node, std::uint32_t code);
void grow_child_slots(TexPatternSet& set);
void add_uppercase_forms(TexPatternSet& set);
void hash_exceptions(TexPatternSet& set);
void pack_trie(TexPatternSet& set);
std::uint32_t next_free(const std::vector<std::uint64_t>& free_bits, std::uint32_t at);
std::uint64_t free_bits_at(const std::vector<std::uint64_t>& free_bits, std::uint32_t at);
std::uint32_t find_base(const std::vector<std::uint64_t>& free_bits,
                        const std::vector<std::uint32_t>& codes, std::uint32_t first_free,
                        std::uint32_t& crowded_from);
void link_automaton(TexPatternSet& set, const std::vector<std::uint32_t>& order,
                    const std::vector<std::uint8_t>& depths);
void complete_automaton(TexPatternSet& set, const std::vector<std::uint32_t>& order);

}  // namespace

TexMinimums tex_minimums(int left, int right) {
  auto norm_min = [](int h) { return h <= 0 ? 1 : h >= 63 ? 63 : h; };
  return {norm_min(left), norm_min(right)};
}

bool tex_add_pattern(TexPatternSet& set, std::string_view text, std::uint32_t line) {
  start_tables(set);
  if (set.finished)
    return refuse(set, line, "pattern added after the patterns were finished");
  // As TeX reads \patterns: a digit stands in the gap in front of the next
  // character; characters after the 63rd are dropped.
  std::uint32_t codes[kTexWordLetters];
  std::uint8_t digits[kTexWordLetters + 1] = {};
  int k = 0;
  bool digit_sensed = false;
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t code_point = static_cast<unsigned char>(text[at]);
    int length = 1;
    if (code_point >= 0x80) {
      length = decode_utf8(text, at, code_point);
      if (length == 0)
        return refuse(set, line, "invalid UTF-8");
    }
    at += length;
    if (code_point >= '0' && code_point <= '9') {
      if (digit_sensed)
        return refuse(set, line, "two digits in a row");
      if (k < kTexWordLetters) {
        digits[k] = static_cast<std::uint8_t>(code_point - '0');
        digit_sensed = true;
      }
      continue;
    }
    std::uint32_t code = kTexEdgeCode;
    if (code_point != '.') {
      code = typed_letter_code(set, code_point);
      if (code == 0)
        return refuse(set, line, "not a letter: " + character_name(code_point));
      if (code == kNoCodeLeft)
        return refuse(set, line, "more than 65,534 letters");
    }
    if (k < kTexWordLetters) {
      codes[k++] = code;
      digits[k] = 0;
      digit_sensed = false;
    }
  }
  if (k == 0)
    return true;
  // A digit outside the word's edges has no gap to go to.
  if (codes[0] == kTexEdgeCode)
    digits[0] = 0;
  if (codes[k - 1] == kTexEdgeCode)
    digits[k] = 0;

  std::uint32_t node = add_to_trie(set, codes, k);
  TexPattern pattern{0, static_cast<std::uint32_t>(text.size()), line,
                     static_cast<std::uint32_t>(set.raises.size()), 0};
  for (int i = 0; i <= k; i++) {
    if (digits[i] != 0) {
      set.raises.push_back({static_cast<std::uint8_t>(i), digits[i]});
      pattern.raise_count++;
    }
  }
  if (std::uint32_t earlier_index = set.build_nodes[node].pattern; earlier_index != 0) {
    const TexPattern& earlier = set.patterns[earlier_index - 1];
    bool same = earlier.raise_count == pattern.raise_count &&
                std::equal(set.raises.begin() + pattern.first_raise, set.raises.end(),
                           set.raises.begin() + earlier.first_raise,
                           [](const TexRaise& a, const TexRaise& b) {
                             return a.offset == b.offset && a.value == b.value;
                           });
    set.raises.resize(pattern.first_raise);
    if (same)
      return true;
    return refuse(
        set, line,
        "the same letters as on line " + std::to_string(earlier.line) + " with other digits");
  }
  pattern.text_begin = keep_text(set, text);
  set.patterns.push_back(pattern);
  set.build_nodes[node].pattern = static_cast<std::uint32_t>(set.patterns.size());
  return true;
}

bool tex_add_exception(TexPatternSet& set, std::string_view text, std::uint32_t line) {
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
    if (code_point == '-') {
      if (n < kTexWordLetters)
        hyphens |= std::uint64_t{1} << n;
      continue;
    }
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

bool tex_finish_patterns(TexPatternSet& set) {
  start_tables(set);
  if (!set.finished) {
    add_uppercase_forms(set);
    hash_exceptions(set);
    pack_trie(set);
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

TexSourceText tex_pattern_text(const TexPatternSet& set, std::uint32_t p) {
  const TexPattern& pattern = set.patterns.at(p);
  return {std::string_view(set.texts).substr(pattern.text_begin, pattern.text_length),
          pattern.line};
}

TexSourceText tex_exception_text(const TexPatternSet& set, std::uint32_t e) {
  const TexException& exception = set.exceptions.at(e);
  return {std::string_view(set.texts).substr(exception.text_begin, exception.text_length),
          exception.line};
}

std::uint32_t tex_exception_hash(const std::uint16_t* codes, int count) {
  std::uint32_t hash = 2166136261U;
  for (int i = 0; i < count; i++)
    hash = (hash ^ codes[i]) * 16777619U;
  return hash;
}

namespace {

// Records a problem at a line; returns false for the caller to pass on.
bool refuse(TexPatternSet& set, std::uint32_t line, std::string message) {
  set.problems.push_back({line, std::move(message)});
  return false;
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

// Sets up the empty tables on first use: no letter yet, the root alone.
void start_tables(TexPatternSet& set) {
  if (!set.code_block_of.empty())
    return;
  set.code_block_of.assign(kBlockCount, 0);
  set.code_blocks.assign(kBlockSize, 0);
  set.letters.assign({0, '.'});
  set.build_nodes.push_back({0, 0, 0, 0});
}

// The letter code of a code point; 0 when it is no letter.
std::uint32_t code_of(const TexPatternSet& set, std::uint32_t code_point) {
  return set.code_blocks[set.code_block_of[code_point / kBlockSize] + code_point % kBlockSize];
}

// Gives a code point a letter code, with a block of its own for its part
// of the code space.
void set_code(TexPatternSet& set, std::uint32_t code_point, std::uint32_t code) {
  std::uint32_t& block = set.code_block_of[code_point / kBlockSize];
  if (block == 0) {
    block = static_cast<std::uint32_t>(set.code_blocks.size());
    set.code_blocks.resize(set.code_blocks.size() + kBlockSize, 0);
  }
  set.code_blocks[block + code_point % kBlockSize] = static_cast<std::uint16_t>(code);
}

// The code of a letter, given one when it is new; 0 when the codes have
// run out.
std::uint32_t add_letter(TexPatternSet& set, std::uint32_t code_point) {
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

// Keeps a source text for messages and traces; returns where it is.
std::uint32_t keep_text(TexPatternSet& set, std::string_view text) {
  auto begin = static_cast<std::uint32_t>(set.texts.size());
  set.texts.append(text);
  return begin;
}

// The code of a letter typed in a pattern or exception, given one when it
// is new: 0 when the character is no letter, kNoCodeLeft when the codes
// have run out.  Each character is looked up in Unicode's tables once.
std::uint32_t typed_letter_code(TexPatternSet& set, std::uint32_t code_point) {
  TexTypedLetter* remembered = nullptr;
  if (code_point < 0x80) {
    if (set.typed_ascii[code_point] != 0)
      return set.typed_ascii[code_point];
  } else {
    remembered = &set.typed_letters[(code_point * 0x9E3779B1U) >> 24];
    if (remembered->code != 0 && remembered->code_point == code_point)
      return remembered->code;
  }
  if (!unicode_may_be_letter(code_point))
    return 0;
  std::uint32_t code = add_letter(set, unicode_lowercase(code_point));
  if (code == 0)
    return kNoCodeLeft;
  if (remembered == nullptr)
    set.typed_ascii[code_point] = code;
  else
    *remembered = {code_point, code};
  return code;
}

// The node of a pattern's letter codes, added to the trie with the nodes on
// its way that are new.  The start it shares with the last pattern is not
// looked up again: in a sorted file that is most of it.
std::uint32_t add_to_trie(TexPatternSet& set, const std::uint32_t* codes, int k) {
  int shared = 0;
  while (shared < k && shared < set.last_length && codes[shared] == set.last_codes[shared])
    shared++;
  std::uint32_t node = set.last_path[shared];
  for (int i = shared; i < k; i++) {
    node = child_of(set, node, codes[i]);
    set.last_codes[i] = codes[i];
    set.last_path[i + 1] = node;
  }
  set.last_length = k;
  return node;
}

// The child of a node for a code, added when it is not there yet.
std::uint32_t child_of(TexPatternSet& set, std::uint32_t node, std::uint32_t code) {
  if (2 * set.build_nodes.size() >= set.child_slots.size())
    grow_child_slots(set);
  TexChildSlot& slot = set.child_slots[child_slot(set.child_slots, node, code)];
  if (slot.child != 0)
    return slot.child;
  auto child = static_cast<std::uint32_t>(set.build_nodes.size());
  set.build_nodes.push_back({0, set.build_nodes[node].first_child, code, 0});
  set.build_nodes[node].first_child = child;
  slot = {node, code, child};
  return child;
}

// The slot of a node's child for a code in the open hash: where it is, or
// the free slot where it goes.
std::size_t child_slot(const ChildSlots& slots, std::uint32_t node, std::uint32_t code) {
  const std::size_t mask = slots.size() - 1;
  std::uint64_t key = std::uint64_t{node} << 16 | code;
  auto slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15U) >> 32) & mask;
  while (slots[slot].child != 0 && (slots[slot].parent != node || slots[slot].code != code))
    slot = (slot + 1) & mask;
  return slot;
}

// Doubles the open hash of children (at least half of it stays free).
void grow_child_slots(TexPatternSet& set) {
  ChildSlots old = std::move(set.child_slots);
  set.child_slots = ChildSlots(std::max<std::size_t>(1024, 2 * old.size()));
  for (const TexChildSlot& slot : old) {
    if (slot.child != 0)
      set.child_slots[child_slot(set.child_slots, slot.parent, slot.code)] = slot;
  }
}

// Gives each upper-case form of a letter the letter's code, so that it is
// matched as that letter.
void add_uppercase_forms(TexPatternSet& set) {
  unicode_for_each_lowercase(
      [](void* context, std::uint32_t from, std::uint32_t lower) {
        auto& patterns = *static_cast<TexPatternSet*>(context);
        std::uint32_t code = code_of(patterns, lower);
        if (code != 0 && code_of(patterns, from) == 0)
          set_code(patterns, from, code);
      },
      &set);
}

// Fills the open hash of exceptions and its filter; a later exception for
// the same letters takes the place of the earlier.
void hash_exceptions(TexPatternSet& set) {
  std::size_t room = 2;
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
    while (set.exception_slots[slot] != 0) {
      const TexException& other = set.exceptions[set.exception_slots[slot] - 1];
      if (other.letter_count == exception.letter_count &&
          std::equal(codes, codes + n, set.exception_codes.data() + other.first_code))
        break;
      slot = (slot + 1) & (room - 1);
    }
    set.exception_slots[slot] = e + 1;
    std::uint32_t bit = tex_exception_filter_bit(codes, n, filter_bits);
    set.exception_filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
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
void pack_trie(TexPatternSet& set) {
  const auto width = static_cast<std::uint32_t>(set.letters.size());
  const std::size_t node_count = set.build_nodes.size();
  // Any base plus any code must lie inside the table: a node without
  // children has base 0.
  const TexTrieEntry free_entry{0, kTexNoParent, 0, 0};
  set.trie.clear();
  set.trie.reserve(node_count + node_count / 16 + 2 * width + 64);
  set.trie.resize(width, free_entry);
  set.trie[0].check = kRootMark;
  // Bit e: entry e is free.  The bits run on past the table, all free, far
  // enough for any family placed at its end.
  auto bits_for = [width](std::size_t size) { return (size + width + 128) / 64 + 1; };
  std::vector<std::uint64_t> free_bits(bits_for(set.trie.size()), ~std::uint64_t{0});
  free_bits[0] &= ~std::uint64_t{1};

  // The entries in the order placed, breadth first, with their build nodes
  // and depths.
  std::vector<std::uint32_t> order{0};
  std::vector<std::uint32_t> builds{0};
  std::vector<std::uint8_t> depths{0};
  order.reserve(node_count);
  builds.reserve(node_count);
  depths.reserve(node_count);
  std::vector<std::uint32_t> codes;
  std::uint32_t first_free = 1;
  std::uint32_t crowded_from = 0;
  for (std::size_t next = 0; next < order.size(); next++) {
    const std::uint32_t build = builds[next];
    codes.clear();
    for (std::uint32_t child = set.build_nodes[build].first_child; child != 0;
         child = set.build_nodes[child].next_sibling)
      codes.push_back(set.build_nodes[child].code);
    if (codes.empty())
      continue;
    std::iter_swap(codes.begin(), std::min_element(codes.begin(), codes.end()));
    first_free = next_free(free_bits, first_free);
    const std::uint32_t base = find_base(free_bits, codes, first_free, crowded_from);
    if (set.trie.size() < base + width) {
      set.trie.resize(base + width, free_entry);
      free_bits.resize(bits_for(set.trie.size()), ~std::uint64_t{0});
    }
    const std::uint32_t parent = order[next];
    set.trie[parent].base = base;
    for (std::uint32_t child = set.build_nodes[build].first_child; child != 0;
         child = set.build_nodes[child].next_sibling) {
      std::uint32_t entry = base + set.build_nodes[child].code;
      set.trie[entry].check = parent;
      free_bits[entry / 64] &= ~(std::uint64_t{1} << (entry % 64));
      order.push_back(entry);
      builds.push_back(child);
      depths.push_back(static_cast<std::uint8_t>(depths[next] + 1));
    }
  }
  set.trie_patterns = std::vector<std::uint32_t, TexZeroed<std::uint32_t>>(set.trie.size());
  for (std::size_t i = 0; i < order.size(); i++)
    set.trie_patterns[order[i]] = set.build_nodes[builds[i]].pattern;
  link_automaton(set, order, depths);
  complete_automaton(set, order);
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

// The base for a family of children (their codes, the lowest first): the
// lowest place from the first free entry on where all their entries are
// free; for several children, from where the table thinned out too.
std::uint32_t find_base(const std::vector<std::uint64_t>& free_bits,
                        const std::vector<std::uint32_t>& codes, std::uint32_t first_free,
                        std::uint32_t& crowded_from) {
  const std::uint32_t lowest = codes[0];
  // The places of the lowest child's entry are searched: the others lie
  // their code's distance above it, the near ones tested 64 places at once
  // and the far ones at each place that passed.
  std::uint32_t near[64];
  std::size_t near_count = 0;
  bool far = false;
  for (std::size_t i = 1; i < codes.size(); i++) {
    if (codes[i] - lowest < 64)
      near[near_count++] = codes[i] - lowest;
    else
      far = true;
  }
  const bool several = codes.size() > 1;
  std::uint32_t from = std::max(first_free, lowest);
  if (several)
    from = std::max(from, crowded_from);
  std::size_t word = from / 64;
  std::uint64_t places = ~std::uint64_t{0} << (from % 64);
  for (int words_searched = 0;; words_searched++, word++, places = ~std::uint64_t{0}) {
    if (several && words_searched == 8)
      crowded_from = static_cast<std::uint32_t>(word * 64);
    places &= free_bits[word];
    for (std::size_t i = 0; i < near_count && places != 0; i++)
      places &= free_bits_at(free_bits, static_cast<std::uint32_t>(word * 64 + near[i]));
    for (; places != 0; places &= places - 1) {
      auto at = static_cast<std::uint32_t>(word * 64 + std::countr_zero(places));
      bool fits = true;
      for (std::size_t i = 1; far && i < codes.size() && fits; i++) {
        std::uint32_t entry = at + codes[i] - lowest;
        fits = (free_bits[entry / 64] >> (entry % 64) & 1) != 0;
      }
      if (fits)
        return at - lowest;
    }
  }
}

// Gives each node its failure link and its merged digits, in the order of
// depth (breadth first, as packed), so that a node's suffixes are done
// before it.  A node's digits are its suffix's, by distance back from its
// end, merged with its own pattern's, the larger where both have one.
void link_automaton(TexPatternSet& set, const std::vector<std::uint32_t>& order,
                    const std::vector<std::uint8_t>& depths) {
  set.trie_outputs.assign(1, {0, 0});
  for (std::size_t i = 1; i < order.size(); i++) {
    const std::uint32_t node = order[i];
    TexTrieEntry& entry = set.trie[node];
    std::uint32_t parent = entry.check;
    std::uint32_t code = node - set.trie[parent].base;
    std::uint32_t fail = 0;
    if (parent != 0) {
      for (std::uint32_t f = set.trie[parent].fail;; f = set.trie[f].fail) {
        std::uint32_t z = set.trie[f].base + code;
        if (set.trie[z].check == f) {
          fail = z;
          break;
        }
        if (f == 0)
          break;
      }
    }
    entry.fail = fail;
    entry.outputs = set.trie[fail].outputs;
    std::uint32_t p = set.trie_patterns[node];
    if (p == 0 || set.patterns[p - 1].raise_count == 0)
      continue;
    const TexPattern& pattern = set.patterns[p - 1];
    const int length = depths[i];
    // The suffix's digits rise in distance; the pattern's own, taken from
    // its last, do too.
    std::size_t suffix = entry.outputs;
    const TexRaise* own = set.raises.data() + pattern.first_raise;
    int own_left = static_cast<int>(pattern.raise_count);
    entry.outputs = static_cast<std::uint32_t>(set.trie_outputs.size());
    for (;;) {
      const TexRaise from_suffix = set.trie_outputs[suffix];
      int suffix_distance = from_suffix.value != 0 ? from_suffix.offset : kNoDistance;
      int own_distance = own_left > 0 ? length - own[own_left - 1].offset : kNoDistance;
      if (suffix_distance == kNoDistance && own_distance == kNoDistance)
        break;
      TexRaise merged = from_suffix;
      if (suffix_distance <= own_distance)
        suffix++;
      if (own_distance <= suffix_distance) {
        std::uint8_t value = own[--own_left].value;
        if (own_distance < suffix_distance || value > merged.value)
          merged = {static_cast<std::uint8_t>(own_distance), value};
      }
      set.trie_outputs.push_back(merged);
    }
    set.trie_outputs.push_back({0, 0});
  }
}

// Fills the complete automaton, breadth first: a node's row takes its
// children where it has them and its failure node's row elsewhere, which
// is done already, being less deep.  The rows start as zero, which the
// root's keeps where it has no child.
void complete_automaton(TexPatternSet& set, const std::vector<std::uint32_t>& order) {
  const auto width = static_cast<std::uint32_t>(set.letters.size());
  set.automaton.clear();
  set.automaton_width = width;
  if (order.size() * width > set.automaton_budget)
    return;
  std::vector<std::uint32_t, TexZeroed<std::uint32_t>> row_of(set.trie.size());
  for (std::size_t i = 0; i < order.size(); i++)
    row_of[order[i]] = static_cast<std::uint32_t>(i * width);
  set.automaton = decltype(set.automaton)(order.size() * width);
  set.automaton_digits = decltype(set.automaton_digits)(order.size());
  set.automaton_long = decltype(set.automaton_long)(order.size());
  // Breadth first, the children of each node follow one another in order.
  std::size_t next_child = 1;
  for (std::uint32_t number = 0; number < order.size(); number++) {
    std::uint32_t node = order[number];
    const TexTrieEntry& entry = set.trie[node];
    std::uint32_t* row = set.automaton.data() + row_of[node];
    if (node != 0)
      std::copy_n(set.automaton.data() + row_of[entry.fail], width, row);
    for (; next_child < order.size() && set.trie[order[next_child]].check == node; next_child++)
      row[order[next_child] - entry.base] = row_of[order[next_child]];
    row[0] = number;
    for (const TexRaise* r = set.trie_outputs.data() + entry.outputs; r->value != 0; r++) {
      if (r->offset < 16) {
        set.automaton_digits[number].digits[15 - r->offset] = r->value;
      } else {
        row[0] = number | kTexLongDigits;
        set.automaton_long[number] = entry.outputs;
      }
    }
  }
}

}  // namespace
