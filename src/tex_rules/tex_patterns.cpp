// Loading patterns and exceptions, and packing them into the tables that
// tex_hyphenate reads.
#include "tex_rules/tex_patterns.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace utf8;

namespace tex_rules {

namespace {

// The letter codes: a block of 256 code points for each of 0x1100.
constexpr std::uint32_t kBlockSize = 256;
constexpr std::uint32_t kBlockCount = 0x110000 / kBlockSize;
constexpr std::uint32_t kMostCodes = 0xFFFF;
// Marks the root's entry, which is no node's child.
constexpr std::uint32_t kRootMark = kTexNoParent - 1;
// What typed_letter_code gives when the letter codes have run out.
constexpr std::uint32_t kNoCodeLeft = 0xFFFFFFFF;

// In pattern_bytes, a digit's value plus kDigitMark; from kSeparatorMark
// on, the bytes that end a pattern of a list, none of them a letter: white
// space, a line end and "%".
constexpr std::uint32_t kDigitMark = 0x10000;
constexpr std::uint32_t kSeparatorMark = 0x20000;
constexpr std::uint32_t kLineEndMark = 0x20001;
constexpr std::uint32_t kCommentMark = 0x20002;
// A node's children are looked for down its list up to this many, and
// through the hash beyond.
constexpr std::uint32_t kListedChildren = 16;

using ChildSlots = std::vector<TexChildSlot, TexZeroed<TexChildSlot>>;

// An allocator that leaves new elements unset, for the tables that are
// written entry by entry before they are read.
template <typename T>
struct Unset : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = Unset<U>;
  };
  Unset() = default;
  template <typename U>
  Unset(const Unset<U>& /*other*/) noexcept {}  // NOLINT(google-explicit-constructor)
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

// Where a pattern's text ends: at the end of the bytes (a pattern given
// alone), or in a list at the first white space or "%", which may lie
// before the end of the bytes for certain (list_before_end: the bytes are
// then read without a test for their end) or may not.
enum class PatternEnd : std::uint8_t { item, list, list_before_end };

// A letter read from a pattern: its code (0 for none) and its bytes.
struct ReadLetter {
  std::uint32_t code;
  std::uint32_t length;
};

// The trie's nodes numbered breadth first: each one's build node and code,
// and where its children start among the numbers (they follow one another;
// children[count] ends the last).
struct BreadthFirst {
  std::vector<std::uint32_t, Unset<std::uint32_t>> builds;
  std::vector<std::uint16_t, Unset<std::uint16_t>> codes;
  std::vector<std::uint32_t, Unset<std::uint32_t>> children;
};

bool refuse(TexPatternSet& set, std::uint32_t line, std::string message);
[[gnu::noinline]] bool refuse_character(TexPatternSet& set, std::uint32_t line,
                                        std::uint32_t code_point);
[[gnu::noinline]] bool refuse_duplicate(TexPatternSet& set, std::uint32_t line,
                                        std::uint32_t earlier_line, bool same);
template <PatternEnd kEnd>
const unsigned char* add_pattern_at(TexPatternSet& set, const unsigned char* at,
                                    const unsigned char* end, std::uint32_t line,
                                    const unsigned char* source);
const unsigned char* source_holding(const TexPatternSet& set, const unsigned char* begin,
                                    const unsigned char* end);
[[gnu::noinline]] ReadLetter read_letter(TexPatternSet& set, const unsigned char* at,
                                         const unsigned char* end, std::uint32_t line);
void keep_pattern(TexPatternSet& set, std::uint32_t node, const TexRaise* raises,
                  std::uint32_t raise_count, const unsigned char* text, std::size_t length,
                  std::uint32_t line, const unsigned char* source);
[[gnu::noinline]] bool earlier_gives_way(TexPatternSet& set, std::uint32_t earlier_index,
                                         const TexRaise* raises, std::uint32_t raise_count,
                                         std::uint32_t line);
std::string character_name(std::uint32_t code_point);
void start_tables(TexPatternSet& set);
std::uint32_t code_of(const TexPatternSet& set, std::uint32_t code_point);
void set_code(TexPatternSet& set, std::uint32_t code_point, std::uint32_t code);
std::uint32_t add_letter(TexPatternSet& set, std::uint32_t code_point);
std::uint32_t typed_letter_code(TexPatternSet& set, std::uint32_t code_point);
std::uint32_t typed_letter_slot(std::uint32_t code_point);
std::uint32_t classify_letter(TexPatternSet& set, std::uint32_t code_point);
std::uint32_t keep_text(TexPatternSet& set, std::string_view text);
std::string_view kept_text(const TexPatternSet& set, std::uint32_t begin, std::uint32_t length);
void make_text_room(TexPatternSet& set, std::size_t bytes);
template <std::size_t kBytes>
void copy_bytes(const char* from, char* to);
template <typename Table>
void grow_room(Table& table, std::size_t size);
void make_table_room(TexPatternSet& set, std::size_t count, std::size_t bytes);
[[gnu::noinline]] void make_pattern_room(TexPatternSet& set);
std::uint32_t child_for(TexPatternSet& set, TexBuildNode* nodes, std::uint32_t node,
                        std::uint32_t code);
std::uint32_t find_child(const TexPatternSet& set, std::uint32_t node, std::uint32_t code);
std::uint64_t child_code_bit(std::uint32_t code);
[[gnu::noinline]] void hash_children(TexPatternSet& set, std::uint32_t node, std::uint32_t count);
std::size_t child_slot(const ChildSlots& slots, std::uint32_t node, std::uint32_t code);
void rehash_children(TexPatternSet& set, std::size_t slots);
void add_uppercase_forms(TexPatternSet& set);
void hash_exceptions(TexPatternSet& set);
void build_tables(TexPatternSet& set);
BreadthFirst breadth_first(const TexPatternSet& set);
void pack_trie(TexPatternSet& set, const BreadthFirst& order);
std::uint32_t next_free(const std::vector<std::uint64_t>& free_bits, std::uint32_t at);
std::uint64_t free_bits_at(const std::vector<std::uint64_t>& free_bits, std::uint32_t at);
std::uint32_t find_base(const std::vector<std::uint64_t>& free_bits, const std::uint32_t* codes,
                        std::size_t family, std::uint32_t first_free, std::uint32_t& crowded_from);
template <bool kLong>
void complete_automaton(TexPatternSet& set);
void merge_digits(const TexDigitRow& from, TexDigitRow& to);
void copy_row(const std::uint32_t* from, std::uint32_t width, std::uint32_t* to);
void merge_long_digits(TexPatternSet& set, std::size_t number, std::uint32_t fail, std::uint32_t p,
                       int depth);
}  // namespace

bool tex_add_pattern(TexPatternSet& set, std::string_view text, std::uint32_t line) {
  start_tables(set);
  if (set.finished)
    return refuse(set, line, "pattern added after the patterns were finished");
  const std::size_t problems = set.problems.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  add_pattern_at<PatternEnd::item>(set, bytes, bytes + text.size(), line,
                                   source_holding(set, bytes, bytes + text.size()));
  return set.problems.size() == problems;
}

bool tex_add_pattern_list(TexPatternSet& set, std::string_view list, std::uint32_t line) {
  start_tables(set);
  if (set.finished)
    return refuse(set, line, "pattern added after the patterns were finished");
  const std::size_t problems = set.problems.size();
  const auto* at = reinterpret_cast<const unsigned char*>(list.data());
  const unsigned char* const end = at + list.size();
  const unsigned char* const source = source_holding(set, at, end);
  // Some one pattern for every seven bytes, in the files of hyph-utf8; the
  // texts need room only when they are not in the source.
  make_table_room(set, list.size() / 7, list.size());
  if (source == nullptr)
    make_text_room(set, list.size());
  // Every pattern that starts before the last white space or "%" ends
  // there at the latest.
  const unsigned char* ended_before = end;
  while (ended_before != at && set.pattern_bytes[ended_before[-1]] < kSeparatorMark)
    ended_before--;
  while (at != end) {
    const std::uint32_t code = set.pattern_bytes[*at];
    if (code < kSeparatorMark) {
      at = at < ended_before
               ? add_pattern_at<PatternEnd::list_before_end>(set, at, end, line, source)
               : add_pattern_at<PatternEnd::list>(set, at, end, line, source);
      // The usual separator, taken at once.
      if (at != end && *at == '\n') {
        line++;
        at++;
      }
    } else if (code == kCommentMark) {
      // A comment ends at its line end, a CR's too.
      while (at != end && *at != '\n' && *at != '\r')
        at++;
    } else {
      // A CR ends a line unless a LF follows, which ends it then.
      line += code == kLineEndMark || (*at == '\r' && (end - at == 1 || at[1] != '\n')) ? 1 : 0;
      at++;
    }
  }
  return set.problems.size() == problems;
}

void tex_adopt_source(TexPatternSet& set, std::vector<unsigned char>&& bytes) {
  // Offsets with kTexInSource must stay below it.
  if (set.source.empty() && bytes.size() < kTexInSource)
    set.source = std::move(bytes);
}

void tex_expect_patterns(TexPatternSet& set, std::size_t count, std::size_t bytes) {
  start_tables(set);
  make_text_room(set, bytes);
  make_table_room(set, count, bytes);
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

TexSourceText tex_pattern_text(const TexPatternSet& set, std::uint32_t p) {
  const TexPattern& pattern = set.patterns.at(p);
  return {kept_text(set, pattern.text_begin, pattern.text_length), pattern.line};
}

TexSourceText tex_exception_text(const TexPatternSet& set, std::uint32_t e) {
  const TexException& exception = set.exceptions.at(e);
  return {kept_text(set, exception.text_begin, exception.text_length), exception.line};
}

std::uint32_t tex_exception_hash(const std::uint16_t* codes, int count) {
  std::uint32_t hash = 2166136261U;
  for (int i = 0; i < count; i++)
    hash = (hash ^ codes[i]) * 16777619U;
  return hash;
}

namespace {

// Adds the pattern whose text starts at at, as tex_add_pattern does, and
// returns where its text ends: at end, or in a list at the first white
// space or "%" (kEnd).  As TeX reads \patterns, a digit stands in the gap
// in front of the next character, and the characters after the 63rd are
// dropped.  The letters are walked down the trie as they are read, by the
// last pattern's path as long as they are its letters: in a sorted file,
// most of them are.
template <PatternEnd kEnd>
const unsigned char* add_pattern_at(TexPatternSet& set, const unsigned char* at,
                                    const unsigned char* end, std::uint32_t line,
                                    const unsigned char* source) {
  constexpr bool kInList = kEnd != PatternEnd::item;
  constexpr bool kTestEnd = kEnd != PatternEnd::list_before_end;
  const unsigned char* const text = at;
  TexRaise raises[kTexWordLetters + 1];
  std::size_t raise_count = 0;
  std::uint32_t node = 0;
  // The step of the next letter along the last pattern's path, and the
  // step the last digit stood in front of.
  TexPathStep* const first_step = set.last_steps;
  TexPathStep* const no_step = first_step + kTexWordLetters;
  TexPathStep* step = first_step;
  const TexPathStep* digit_step = nullptr;
  bool refused = false;
  if (set.patterns_in_room == 0)
    make_pattern_room(set);
  set.patterns_in_room--;
  TexBuildNode* const nodes = set.build_nodes.data();
  while (!kTestEnd || at != end) {
    const unsigned lead = *at;
    std::uint32_t code = set.pattern_bytes[lead];
    if (code - 1 < kDigitMark - 1) {
      at++;
    } else if (code - kDigitMark < kSeparatorMark - kDigitMark) {
      at++;
      if (step != no_step) {
        if (digit_step == step) {
          refuse(set, line, "two digits in a row");
          refused = true;
          break;
        }
        digit_step = step;
        if (code != kDigitMark) {
          raises[raise_count++] = {static_cast<std::uint8_t>(step - first_step),
                                   static_cast<std::uint8_t>(code - kDigitMark)};
        }
      }
      continue;
    } else if (kInList && code >= kSeparatorMark) {
      break;
    } else {
      // A character of two bytes, as the letters of most alphabets take,
      // is decoded here; any other and one met for the first time apart.
      code = 0;
      if (lead - 0xC2 <= 0xDF - 0xC2 && (!kTestEnd || end - at >= 2) && (at[1] & 0xC0) == 0x80)
        code = set.pattern_two_bytes[(lead & 0x1FU) << 6 | (at[1] & 0x3FU)];
      if (code != 0) {
        at += 2;
      } else {
        const ReadLetter letter = read_letter(set, at, end, line);
        if (letter.code == 0) {
          refused = true;
          break;
        }
        code = letter.code;
        at += letter.length;
      }
    }
    if (step != no_step) {
      if (step->code == code) {
        node = step->node;
      } else {
        node = child_for(set, nodes, node, code);
        *step = {code, node};
        step[1].code = 0;
      }
      step++;
    }
  }
  step->code = 0;
  const auto k = static_cast<std::size_t>(step - first_step);
  if (k >= 16)
    set.long_patterns = true;
  if (refused) {
    // The rest of the pattern is passed over.
    while (kInList && (!kTestEnd || at != end) && set.pattern_bytes[*at] < kSeparatorMark)
      at++;
    return at;
  }
  if (k == 0)
    return at;
  // A digit outside the word's edges has no gap to go to.
  const std::size_t first_raise =
      first_step[0].code == kTexEdgeCode && raise_count > 0 && raises[0].offset == 0 ? 1 : 0;
  if (first_step[k - 1].code == kTexEdgeCode && raise_count > first_raise &&
      raises[raise_count - 1].offset == k)
    raise_count--;
  keep_pattern(set, node, raises + first_raise,
               static_cast<std::uint32_t>(raise_count - first_raise), text,
               static_cast<std::size_t>(at - text), line, source);
  return at;
}

// The letter at at that the pattern_bytes and pattern_two_bytes tables do
// not know yet, or one of three bytes or more; code 0, with the problem
// recorded, when TeX would refuse it.
ReadLetter read_letter(TexPatternSet& set, const unsigned char* at, const unsigned char* end,
                       std::uint32_t line) {
  std::uint32_t code_point = 0;
  const int length = decode_utf8(
      std::string_view(reinterpret_cast<const char*>(at), static_cast<std::size_t>(end - at)), 0,
      code_point);
  const std::uint32_t code = length != 0 ? typed_letter_code(set, code_point) : 0;
  if (length == 0) {
    refuse(set, line, "invalid UTF-8");
  } else if (code == 0) {
    refuse_character(set, line, code_point);
  } else if (code == kNoCodeLeft) {
    refuse(set, line, "more than 65,534 letters");
  } else {
    return {code, static_cast<std::uint32_t>(length)};
  }
  return {0, 0};
}

// Keeps a pattern read at a node of the trie, with its nonzero digits; as
// TeX, refuses it when an earlier one with a digit had its letters, and
// puts it in the place of an earlier one without.
[[gnu::always_inline]] inline void keep_pattern(TexPatternSet& set, std::uint32_t node,
                                                const TexRaise* raises, std::uint32_t raise_count,
                                                const unsigned char* text, std::size_t length,
                                                std::uint32_t line, const unsigned char* source) {
  std::uint32_t place = set.build_nodes[node].pattern;
  if (place != 0) {
    if (!earlier_gives_way(set, place, raises, raise_count, line))
      return;
  } else {
    place = static_cast<std::uint32_t>(++set.patterns_used);
    set.build_nodes[node].pattern = place;
  }
  TexPattern& pattern = set.patterns[place - 1];
  // A text in the adopted source, as every pattern of a file is, stays
  // there.
  if (source != nullptr) {
    pattern.text_begin = static_cast<std::uint32_t>(text - source) | kTexInSource;
  } else {
    pattern.text_begin =
        keep_text(set, std::string_view(reinterpret_cast<const char*>(text), length));
  }
  pattern.text_length = static_cast<std::uint32_t>(length);
  pattern.line = line;
  pattern.first_raise = static_cast<std::uint32_t>(set.raises_used);
  pattern.raise_count = raise_count;
  // Copied last, as a byte's store may alias any table's place; the room
  // behind the digits used holds the 8 that most patterns have at most.
  TexRaise* const to = set.raises.data() + set.raises_used;
  set.raises_used += raise_count;
  if (raise_count <= 8) {
    std::memcpy(to, raises, 8 * sizeof(TexRaise));
  } else {
    std::copy(raises, raises + raise_count, to);
  }
}

// The adopted source's first byte when it holds the bytes from begin to
// end, else null.
const unsigned char* source_holding(const TexPatternSet& set, const unsigned char* begin,
                                    const unsigned char* end) {
  const auto at =
      reinterpret_cast<std::uintptr_t>(begin) - reinterpret_cast<std::uintptr_t>(set.source.data());
  const auto length = static_cast<std::size_t>(end - begin);
  return at <= set.source.size() && length <= set.source.size() - at ? set.source.data() : nullptr;
}

// Tells whether a pattern takes the place of the earlier one of its letters
// (earlier_index, plus one): when that one has no digit and this one has.
// An earlier one with a digit makes it a duplicate, which TeX refuses,
// whatever its digits.
bool earlier_gives_way(TexPatternSet& set, std::uint32_t earlier_index, const TexRaise* raises,
                       std::uint32_t raise_count, std::uint32_t line) {
  const TexPattern& earlier = set.patterns[earlier_index - 1];
  if (earlier.raise_count == 0)
    return raise_count != 0;
  bool same = earlier.raise_count == raise_count &&
              std::equal(raises, raises + raise_count, set.raises.begin() + earlier.first_raise,
                         [](const TexRaise& a, const TexRaise& b) {
                           return a.offset == b.offset && a.value == b.value;
                         });
  refuse_duplicate(set, line, earlier.line, same);
  return false;
}

// Makes room for about count more patterns of bytes bytes in all, but for
// their texts.
void make_table_room(TexPatternSet& set, std::size_t count, std::size_t bytes) {
  grow_room(set.patterns, set.patterns_used + count);
  // Some one digit for every three bytes, and one node for every four, in
  // the pattern files of hyph-utf8.
  grow_room(set.raises, set.raises_used + bytes / 3);
  grow_room(set.build_nodes, set.nodes_used + bytes / 4);
}

// Makes sure the tables have room for one more pattern of 63 letters, and
// counts the patterns that surely fit.
void make_pattern_room(TexPatternSet& set) {
  grow_room(set.build_nodes, set.nodes_used + kTexWordLetters);
  grow_room(set.raises, set.raises_used + kTexWordLetters + 1);
  grow_room(set.patterns, set.patterns_used + 1);
  set.patterns_in_room = std::min({(set.build_nodes.size() - set.nodes_used) / kTexWordLetters,
                                   (set.raises.size() - set.raises_used) / (kTexWordLetters + 1),
                                   set.patterns.size() - set.patterns_used});
}

// Makes a table of zeroed room at least size entries long, growing it to
// twice its size at least, so that its entries are copied a few times at
// most.
template <typename Table>
void grow_room(Table& table, std::size_t size) {
  if (table.size() < size)
    table.resize(std::max(size, 2 * table.size()));
}

// Records a problem at a line; returns false for the caller to pass on.
bool refuse(TexPatternSet& set, std::uint32_t line, std::string message) {
  set.problems.push_back({line, std::move(message)});
  return false;
}

// Refuses a character that is no letter.  The messages of the loop over a
// pattern's characters are made apart, out of the loop's way.
bool refuse_character(TexPatternSet& set, std::uint32_t line, std::uint32_t code_point) {
  return refuse(set, line, "not a letter: " + character_name(code_point));
}

// Refuses a pattern whose letters an earlier one with a digit had, the
// same digits or other ones.
bool refuse_duplicate(TexPatternSet& set, std::uint32_t line, std::uint32_t earlier_line,
                      bool same) {
  const std::string earlier = std::to_string(earlier_line);
  return refuse(set, line,
                same ? "the same pattern as on line " + earlier + " (TeX: \"Duplicate pattern\")"
                     : "the same letters as on line " + earlier + " with other digits");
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

// Keeps a source text for messages and traces; returns where it is.  A
// text in the adopted source stays there.
std::uint32_t keep_text(TexPatternSet& set, std::string_view text) {
  const std::size_t n = text.size();
  const auto at = reinterpret_cast<std::uintptr_t>(text.data());
  const auto source = reinterpret_cast<std::uintptr_t>(set.source.data());
  if (at - source <= set.source.size() && n <= set.source.size() - (at - source))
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
  } else if (n != 0) {
    std::memcpy(to, from, n);
  }
  return static_cast<std::uint32_t>(begin);
}

// A text kept by keep_text.
std::string_view kept_text(const TexPatternSet& set, std::uint32_t begin, std::uint32_t length) {
  if ((begin & kTexInSource) != 0) {
    return std::string_view(reinterpret_cast<const char*>(set.source.data()), set.source.size())
        .substr(begin & ~kTexInSource, length);
  }
  return std::string_view(set.texts.data(), set.text_length).substr(begin, length);
}

// The code of a letter typed in a pattern or exception, given one when it
// is new: 0 when the character is no letter, kNoCodeLeft when the codes
// have run out.  Each character is looked up in Unicode's tables once.
std::uint32_t typed_letter_code(TexPatternSet& set, std::uint32_t code_point) {
  if (code_point < 0x80) {
    if (set.typed_ascii[code_point] != 0)
      return set.typed_ascii[code_point];
  } else {
    const TexTypedLetter& remembered = set.typed_letters[typed_letter_slot(code_point)];
    if (remembered.code != 0 && remembered.code_point == code_point)
      return remembered.code;
  }
  return classify_letter(set, code_point);
}

// The slot of a character of more than one byte among the typed letters.
std::uint32_t typed_letter_slot(std::uint32_t code_point) {
  return (code_point * 0x9E3779B1U) >> 24;
}

// The code of a letter typed for the first time, as typed_letter_code
// gives it, remembered for the next time.
std::uint32_t classify_letter(TexPatternSet& set, std::uint32_t code_point) {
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
void make_text_room(TexPatternSet& set, std::size_t bytes) {
  std::size_t room = std::max(2 * set.texts.size(), set.text_length + bytes + 4096);
  if (room > set.texts.size())
    set.texts.resize(room);
}

// Copies a few bytes at once, as one word of the machine.
template <std::size_t kBytes>
void copy_bytes(const char* from, char* to) {
  char word[kBytes];
  std::memcpy(word, from, kBytes);
  std::memcpy(to, word, kBytes);
}

// The child of a node for a code, added when it is new, in the room behind
// the nodes used.  A node that comes to have many children has them put in
// the hash.
[[gnu::always_inline]] inline std::uint32_t child_for(TexPatternSet& set, TexBuildNode* nodes,
                                                      std::uint32_t node, std::uint32_t code) {
  TexBuildNode& parent = nodes[node];
  const std::uint64_t bit = child_code_bit(code);
  if ((parent.child_codes & bit) != 0) {
    if (std::uint32_t child = find_child(set, node, code); child != 0)
      return child;
  }
  const auto child = static_cast<std::uint32_t>(set.nodes_used++);
  nodes[child].next_sibling = parent.first_child;
  nodes[child].code = static_cast<std::uint16_t>(code);
  set.parent_nodes += parent.first_child == 0 ? 1 : 0;
  parent.first_child = child;
  parent.child_codes |= bit;
  parent.children++;
  if (parent.children > kListedChildren)
    hash_children(set, node, parent.children == kListedChildren + 1 ? parent.children : 1);
  return child;
}

// The child of a node for a code whose bit its child_codes has, or 0 when
// there is none (codes from 63 on share a bit): down the list of a node's
// children while it has few, else through the open hash.
std::uint32_t find_child(const TexPatternSet& set, std::uint32_t node, std::uint32_t code) {
  const TexBuildNode* nodes = set.build_nodes.data();
  if (nodes[node].children <= kListedChildren) {
    for (std::uint32_t child = nodes[node].first_child; child != 0;
         child = nodes[child].next_sibling) {
      if (nodes[child].code == code)
        return child;
    }
    return 0;
  }
  return set.child_slots[child_slot(set.child_slots, node, code)].child;
}

// The bit of a code in a build node's child_codes.
std::uint64_t child_code_bit(std::uint32_t code) {
  return std::uint64_t{1} << std::min<std::uint32_t>(code, 63);
}

// Puts a node's latest children (the first of its list) in the hash.
void hash_children(TexPatternSet& set, std::uint32_t node, std::uint32_t count) {
  if (2 * (set.hashed_children + count) >= set.child_slots.size())
    rehash_children(set, std::max<std::size_t>(1024, 2 * set.child_slots.size()));
  std::uint32_t child = set.build_nodes[node].first_child;
  for (std::uint32_t i = 0; i < count; i++) {
    std::uint32_t code = set.build_nodes[child].code;
    set.child_slots[child_slot(set.child_slots, node, code)] = {node, code, child};
    child = set.build_nodes[child].next_sibling;
  }
  set.hashed_children += count;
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

// Makes the open hash of children this many slots (a power of two, more
// than twice the nodes).
void rehash_children(TexPatternSet& set, std::size_t slots) {
  ChildSlots old = std::move(set.child_slots);
  set.child_slots = ChildSlots(slots);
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

// Makes the complete automaton of the trie, or when that would pass its
// budget, packs the trie for the walks from each start.
void build_tables(TexPatternSet& set) {
  set.automaton_width = (static_cast<std::uint32_t>(set.letters.size()) + 7) & ~std::uint32_t{7};
  set.trie_outputs.assign(1, {0, 0});
  if (set.build_nodes.size() * set.automaton_width <= set.automaton_budget) {
    if (set.long_patterns) {
      complete_automaton<true>(set);
    } else {
      complete_automaton<false>(set);
    }
  } else {
    pack_trie(set, breadth_first(set));
  }
}

// A node of the automaton as it is numbered: its build node and its
// failure node's number.
struct NumberedNode {
  std::uint32_t build;
  std::uint32_t fail;
};

// Numbers the trie's nodes breadth first, the root 0, each node's children
// one after another.
BreadthFirst breadth_first(const TexPatternSet& set) {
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
void pack_trie(TexPatternSet& set, const BreadthFirst& order) {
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
  std::vector<std::uint32_t, TexZeroed<std::uint32_t>> entries(node_count);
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
  set.trie_patterns = std::vector<std::uint32_t, TexZeroed<std::uint32_t>>(set.trie.size());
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
void complete_automaton(TexPatternSet& set) {
  const std::uint32_t width = set.automaton_width;
  const std::size_t count = set.build_nodes.size();
  const TexBuildNode* const nodes = set.build_nodes.data();
  set.automaton = decltype(set.automaton)(std::max<std::size_t>(set.parent_nodes, 1) * width);
  set.automaton_rows = decltype(set.automaton_rows)(count);
  set.automaton_digits = decltype(set.automaton_digits)(count);
  set.automaton_long = decltype(set.automaton_long)(count);
  set.automaton_depths.resize(count);
  set.trie_patterns = std::vector<std::uint32_t, TexZeroed<std::uint32_t>>(count);
  // The build node and the failure node of each number.
  std::vector<NumberedNode, Unset<NumberedNode>> numbers(count);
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
void merge_long_digits(TexPatternSet& set, std::size_t number, std::uint32_t fail, std::uint32_t p,
                       int depth) {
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

}  // namespace tex_rules
