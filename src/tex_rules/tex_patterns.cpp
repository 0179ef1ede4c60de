// Loading patterns and exceptions, and packing them into the tables that
// tex_hyphenate reads.
#include "tex_rules/tex_patterns.h"

#include <algorithm>

#include "tex_rules/unicode.h"

namespace {

// The letter codes: a block of 256 code points for each of 0x1100.
constexpr std::uint32_t kBlockSize = 256;
constexpr std::uint32_t kBlockCount = 0x110000 / kBlockSize;
constexpr std::uint32_t kMostCodes = 0xFFFF;
// Marks the root's entry, which is no node's child.
constexpr std::uint32_t kRootMark = kTexNoParent - 1;

bool refuse(TexPatternSet& set, std::uint32_t line, std::string message);
std::string character_name(std::uint32_t code_point);
void start_tables(TexPatternSet& set);
std::uint32_t code_of(const TexPatternSet& set, std::uint32_t code_point);
void set_code(TexPatternSet& set, std::uint32_t code_point, std::uint32_t code);
std::uint32_t add_letter(TexPatternSet& set, std::uint32_t code_point);
std::uint32_t keep_text(TexPatternSet& set, std::string_view text);
std::uint32_t child_of(TexPatternSet& set, std::uint32_t node, std::uint32_t code);
void add_uppercase_forms(TexPatternSet& set);
void hash_exceptions(TexPatternSet& set);
void pack_trie(TexPatternSet& set);
void link_automaton(TexPatternSet& set, const std::vector<std::uint32_t>& order);
void complete_automaton(TexPatternSet& set, const std::vector<std::uint32_t>& order);
std::uint32_t free_entry(std::vector<std::uint32_t>& up, std::uint32_t at);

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
    std::uint32_t code_point = 0;
    int length = decode_utf8(text, at, code_point);
    if (length == 0)
      return refuse(set, line, "invalid UTF-8");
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
      if (!unicode_may_be_letter(code_point))
        return refuse(set, line, "not a letter: " + character_name(code_point));
      code = add_letter(set, unicode_lowercase(code_point));
      if (code == 0)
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

  std::uint32_t node = 0;
  for (int i = 0; i < k; i++)
    node = child_of(set, node, codes[i]);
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
    if (!unicode_may_be_letter(code_point))
      return refuse(set, line, "not a letter: " + character_name(code_point));
    std::uint32_t code = add_letter(set, unicode_lowercase(code_point));
    if (code == 0)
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
    pack_trie(set);
    for (std::uint32_t c = 0; c < 256; c++)
      set.byte_codes[c] = c < 0x80 ? static_cast<std::uint16_t>(code_of(set, c)) : kTexDecodeFirst;
    set.build_nodes.clear();
    set.build_nodes.shrink_to_fit();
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

// The child of a node for a code, added when it is not there yet.
std::uint32_t child_of(TexPatternSet& set, std::uint32_t node, std::uint32_t code) {
  for (std::uint32_t child = set.build_nodes[node].first_child; child != 0;
       child = set.build_nodes[child].next_sibling) {
    if (set.build_nodes[child].code == code)
      return child;
  }
  auto child = static_cast<std::uint32_t>(set.build_nodes.size());
  set.build_nodes.push_back({0, set.build_nodes[node].first_child, code, 0});
  set.build_nodes[node].first_child = child;
  return child;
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

// The lowest free entry at or above at, over a forest in which each taken
// entry points further up (with paths halved on the way).
std::uint32_t free_entry(std::vector<std::uint32_t>& up, std::uint32_t at) {
  while (at < up.size() && up[at] != at) {
    std::uint32_t next = up[at];
    if (next < up.size())
      up[at] = up[next];
    at = next;
  }
  return at;
}

// Packs the trie into one table, as TeX packs its own: each node's
// children go where all their entries are free, the first such place from
// the lowest free entry on; a child is found in one step, at its parent's
// base plus its code, and is known by its check.
void pack_trie(TexPatternSet& set) {
  const std::uint32_t most_code = static_cast<std::uint32_t>(set.letters.size()) - 1;
  // Any base plus any code must lie inside the table: a node without
  // children has base 0.
  set.trie.assign(most_code + 1, {0, kTexNoParent, 0, 0});
  set.trie[0].check = kRootMark;
  std::vector<std::uint32_t> up(set.trie.size());
  for (std::uint32_t i = 0; i < up.size(); i++)
    up[i] = i;
  up[0] = 1;
  auto take = [&](std::uint32_t entry, std::uint32_t parent) {
    set.trie[entry].check = parent;
    up[entry] = entry + 1;
  };

  struct Placed {
    std::uint32_t build;
    std::uint32_t entry;
  };
  std::vector<Placed> queue{{0, 0}};
  std::vector<std::uint32_t> child_codes;
  std::uint32_t crowded_below = 0;
  for (std::size_t next = 0; next < queue.size(); next++) {
    Placed placed = queue[next];
    child_codes.clear();
    for (std::uint32_t child = set.build_nodes[placed.build].first_child; child != 0;
         child = set.build_nodes[child].next_sibling)
      child_codes.push_back(set.build_nodes[child].code);
    if (child_codes.empty())
      continue;
    std::uint32_t lowest_code = *std::min_element(child_codes.begin(), child_codes.end());
    // One child fits in any free entry.  Several are looked for from where
    // the table thinned out last: where a search took long, the holes are
    // mostly too small for them, and looking there again would make the
    // packing of a large set take time that grows with its square.
    bool one_child = child_codes.size() == 1;
    std::uint32_t from = one_child ? lowest_code : std::max(lowest_code, crowded_below);
    std::uint32_t base = 0;
    int tries = 0;
    for (std::uint32_t at = free_entry(up, from);; at = free_entry(up, at + 1)) {
      if (++tries == 32)
        crowded_below = at;
      base = at - lowest_code;
      if (set.trie.size() < base + most_code + 1) {
        auto old_size = static_cast<std::uint32_t>(set.trie.size());
        set.trie.resize(base + most_code + 1, {0, kTexNoParent, 0, 0});
        up.resize(set.trie.size());
        for (std::uint32_t i = old_size; i < up.size(); i++)
          up[i] = i;
      }
      if (std::all_of(child_codes.begin(), child_codes.end(), [&](std::uint32_t code) {
            return set.trie[base + code].check == kTexNoParent;
          }))
        break;
    }
    set.trie[placed.entry].base = base;
    for (std::uint32_t child = set.build_nodes[placed.build].first_child; child != 0;
         child = set.build_nodes[child].next_sibling) {
      std::uint32_t entry = base + set.build_nodes[child].code;
      take(entry, placed.entry);
      queue.push_back({child, entry});
    }
  }
  set.trie_patterns.assign(set.trie.size(), 0);
  std::vector<std::uint32_t> order;
  order.reserve(queue.size());
  for (const Placed& placed : queue) {
    set.trie_patterns[placed.entry] = set.build_nodes[placed.build].pattern;
    order.push_back(placed.entry);
  }
  link_automaton(set, order);
  complete_automaton(set, order);
}

// Gives each node its failure link and its merged digits, in the order of
// depth (breadth first, as packed), so that a node's suffixes are done
// before it.
void link_automaton(TexPatternSet& set, const std::vector<std::uint32_t>& order) {
  std::vector<std::uint8_t> depth(set.trie.size(), 0);
  set.trie_outputs.assign(1, {0, 0});
  std::uint8_t best[kTexWordLetters + 2];
  for (std::uint32_t node : order) {
    if (node == 0)
      continue;
    TexTrieEntry& entry = set.trie[node];
    std::uint32_t parent = entry.check;
    std::uint32_t code = node - set.trie[parent].base;
    depth[node] = static_cast<std::uint8_t>(depth[parent] + 1);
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
    int length = depth[node];
    std::fill(best, best + sizeof best, 0);
    for (const TexRaise* r = set.trie_outputs.data() + entry.outputs; r->value != 0; r++)
      best[r->offset] = r->value;
    for (std::uint32_t i = 0; i < pattern.raise_count; i++) {
      const TexRaise& raise = set.raises[pattern.first_raise + i];
      std::uint8_t& b = best[length - raise.offset];
      b = std::max(b, raise.value);
    }
    entry.outputs = static_cast<std::uint32_t>(set.trie_outputs.size());
    for (int d = 0; d <= length; d++) {
      if (best[d] != 0)
        set.trie_outputs.push_back({static_cast<std::uint8_t>(d), best[d]});
    }
    set.trie_outputs.push_back({0, 0});
  }
}

// Fills the complete automaton, breadth first: a node's row takes its
// children where it has them and its failure node's row elsewhere, which
// is done already, being less deep.
void complete_automaton(TexPatternSet& set, const std::vector<std::uint32_t>& order) {
  const auto width = static_cast<std::uint32_t>(set.letters.size());
  set.automaton.clear();
  set.automaton_width = width;
  if (order.size() * width > set.automaton_budget)
    return;
  std::vector<std::uint32_t> row_of(set.trie.size(), 0);
  for (std::size_t i = 0; i < order.size(); i++)
    row_of[order[i]] = static_cast<std::uint32_t>(i * width);
  set.automaton.assign(order.size() * width, 0);
  set.automaton_digits.assign(order.size(), TexDigitRow{});
  set.automaton_long.assign(order.size(), 0);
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
