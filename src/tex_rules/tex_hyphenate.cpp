// Hyphenating a word by TeX's rules: finding the word in the input,
// matching the patterns over the dotted word, looking it up among the
// exceptions, and keeping the odd gaps the minimums allow.
//
// The patterns are matched by the complete automaton, one table step a
// character; a set too large for the automaton is matched down the packed
// trie from each start, as TeX does, and the trace walks down from each
// start through whichever of the two there is.  All give the same gaps.
#include "tex_rules/tex_hyphenate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tex_rules/tex_tables.h"
#include "tex_rules/unicode.h"
#include "utf8/utf8.h"

using namespace utf8;

namespace tex_rules {

namespace {

// The word found in an input: its letters as codes in the dotted word and
// where each lies in the input.
struct DottedWord {
  TexWordStatus status;
  int letters;
  std::uint32_t prefix_characters;
  // codes[0] and codes[letters + 1] are the edges; code 0 behind them ends
  // every walk, as no node has a child of code 0.
  std::uint16_t codes[kTexWordLetters + 3];
  std::uint32_t offsets[kTexWordLetters + 1];
};

// Gap values of the dotted word: v[g] is TeX's hyf[g - 1], so that a digit
// in front of a pattern's first character, at the start j, lands on v[j].
// The 16 bytes in front take what a node's digit row raises before the
// word.
struct DottedGaps {
  std::uint8_t room[16];
  std::uint8_t v[kTexWordLetters + 4];
};

[[gnu::always_inline]] inline void hyphenate_word(const TexPatternTables& set,
                                                  std::string_view input, TexMinimums minimums,
                                                  TexHyphens& hyphens);
inline std::uint32_t next_code(const TexPatternTables& set, std::string_view input, std::size_t at,
                               int& length);
inline void raise_gaps(const TexRaise* raise, std::uint8_t* behind);
inline void raise_by_node(const TexPatternTables& set, std::uint32_t number, std::uint8_t* behind);
template <bool kByAutomaton>
[[gnu::always_inline]] inline bool take_word(const TexPatternTables& set, std::string_view input,
                                             std::size_t& at, DottedWord& word, DottedGaps& gaps);
std::uint64_t odd_gaps(const DottedGaps& gaps);
void find_word(const TexPatternTables& set, std::string_view input, DottedWord& word);
int find_exception(const TexPatternTables& set, const DottedWord& word);
void match_patterns(const TexPatternTables& set, const DottedWord& word, int last_start,
                    DottedGaps& gaps);
void find_occurrences_by_trie(const TexPatternTables& set, const DottedWord& word, TexTrace& trace);
void find_occurrences_by_automaton(const TexPatternTables& set, const DottedWord& word,
                                   TexTrace& trace);
bool valid_utf8_from(std::string_view input, std::size_t at);
TexGap gap_outcome(std::uint8_t value, int j, int letters, TexMinimums minimums);
template <bool kOneByteMark>
char* write_marked(std::string_view input, const TexHyphens& hyphens, std::string_view mark,
                   char* out);

}  // namespace

void tex_hyphenate(const TexPatternSet& patterns, std::string_view input, TexMinimums minimums,
                   TexHyphens& hyphens) {
  hyphenate_word(patterns.tables(), input, minimums, hyphens);
}

std::ptrdiff_t tex_hyphenate_into(const TexPatternSet& patterns, const char* input,
                                  std::size_t size, int left, int right, const char* mark,
                                  char* out, std::size_t out_size) {
  const std::string_view word(input, size);
  // Left as it is: hyphenate_word sets what is read of it.
  TexHyphens hyphens;
  hyphenate_word(patterns.tables(), word, TexMinimums{left, right}, hyphens);
  const bool one_byte_mark = mark[1] == 0;
  const std::size_t mark_size = one_byte_mark ? 1 : std::strlen(mark);
  const std::size_t needed = size + static_cast<std::size_t>(hyphens.count) * mark_size + 1;
  if (needed > out_size) [[unlikely]] {
    if (out_size > 0)
      out[0] = 0;
    return kTexNoRoom;
  }
  char* end = one_byte_mark
                  ? write_marked<true>(word, hyphens, std::string_view(mark, 1), out)
                  : write_marked<false>(word, hyphens, std::string_view(mark, mark_size), out);
  *end = 0;
  return hyphens.status == TexWordStatus::invalid_utf8 ? kTexInvalidUtf8 : end - out;
}

std::size_t tex_write_hyphenated(std::string_view input, const TexHyphens& hyphens, char* out) {
  return static_cast<std::size_t>(write_marked<true>(input, hyphens, "-", out) - out);
}

std::size_t tex_write_marked(std::string_view input, const TexHyphens& hyphens,
                             std::string_view mark, char* out) {
  char* end = mark.size() == 1 ? write_marked<true>(input, hyphens, mark, out)
                               : write_marked<false>(input, hyphens, mark, out);
  return static_cast<std::size_t>(end - out);
}

TexLetterRun tex_next_letter_run(const TexPatternSet& patterns, std::string_view input,
                                 std::size_t at) {
  const TexPatternTables& set = patterns.tables();
  TexLetterRun run{input.size(), input.size()};
  if (!set.finished)
    return run;
  int length = 0;
  for (; at < input.size(); at += length == 0 ? 1 : length) {
    if (next_code(set, input, at, length) != 0)
      break;
  }
  if (at == input.size())
    return run;
  run.begin = at;
  for (; at < input.size(); at += length) {
    if (next_code(set, input, at, length) == 0)
      break;
  }
  run.end = at;
  return run;
}

void tex_trace(const TexPatternSet& patterns, std::string_view input, TexMinimums minimums,
               TexTrace& trace) {
  const TexPatternTables& set = patterns.tables();
  tex_hyphenate(patterns, input, minimums, trace.hyphens);
  DottedWord word;
  find_word(set, input, word);
  trace.status = word.status;
  trace.prefix_characters = word.prefix_characters;
  trace.letters = word.status == TexWordStatus::hyphenated ? word.letters : 0;
  trace.exception = -1;
  trace.occurrence_count = 0;
  int n = trace.letters;
  std::memcpy(trace.letter_offsets, word.offsets, sizeof(std::uint32_t) * (n + 1));
  std::memset(trace.values, 0, sizeof trace.values);
  std::memset(trace.gaps, 0, sizeof trace.gaps);
  if (word.status != TexWordStatus::hyphenated)
    return;
  trace.exception = find_exception(set, word);
  if (trace.exception >= 0) {
    std::uint64_t bits = set.exceptions[trace.exception].hyphens;
    for (int j = 0; j <= n; j++)
      trace.values[j] = static_cast<std::uint8_t>(bits >> j & 1);
  } else {
    if (!set.automaton.empty()) {
      find_occurrences_by_automaton(set, word, trace);
    } else {
      find_occurrences_by_trie(set, word, trace);
    }
    // The gaps from the patterns that occur, as the matching raises them.
    DottedGaps gaps;
    std::memset(&gaps, 0, sizeof gaps);
    for (std::size_t o = 0; o < trace.occurrence_count; o++) {
      const TexPattern& pattern = set.patterns[trace.occurrences[o].pattern];
      for (std::uint32_t i = 0; i < pattern.raise_count; i++) {
        const TexRaise& raise = set.raises[pattern.first_raise + i];
        std::uint8_t& gap = gaps.v[trace.occurrences[o].start + raise.offset];
        gap = std::max(gap, raise.value);
      }
    }
    for (int j = 0; j <= n; j++)
      trace.values[j] = gaps.v[j + 1];
  }
  for (int j = 0; j <= n; j++) {
    trace.gaps[j] = gap_outcome(trace.values[j], j, n, minimums);
  }
}

namespace {

// The letter code of a code point; 0 when it is no letter.  A letter of
// no pattern is looked up in Unicode's table only when the set's own table
// has no code for it, which is at the end of most words.
inline std::uint32_t code_of(const TexPatternTables& set, std::uint32_t code_point) {
  std::uint32_t code = set.code_blocks[set.code_block_of[code_point >> 8] + (code_point & 0xFF)];
  if (code == 0 && unicode_is_letter_or_mark(code_point)) [[unlikely]]
    return set.other_letter_code;
  return code;
}

// The letter code of the character at input[at] and its length; length 0
// (and code 0) when it is not valid UTF-8.
inline std::uint32_t next_code(const TexPatternTables& set, std::string_view input, std::size_t at,
                               int& length) {
  auto byte = static_cast<unsigned char>(input[at]);
  if (byte < 0x80) {
    length = 1;
    return set.byte_codes[byte];
  }
  // Two bytes, as the letters of most alphabets take, decoded here.
  if (byte >= 0xC2 && byte <= 0xDF && at + 1 < input.size()) {
    auto next = static_cast<unsigned char>(input[at + 1]);
    if ((next & 0xC0) == 0x80) {
      length = 2;
      return code_of(set, (byte & 0x1FU) << 6 | (next & 0x3FU));
    }
  }
  std::uint32_t code_point = 0;
  length = decode_utf8(input, at, code_point);
  return length == 0 ? 0 : code_of(set, code_point);
}

// Raises gaps by a node's merged digits: the digit at distance d lies in
// front of the character d - 1 back from behind.
inline void raise_gaps(const TexRaise* raise, std::uint8_t* behind) {
  for (; raise->value != 0; raise++) {
    if (raise->value > behind[-raise->offset])
      behind[-raise->offset] = raise->value;
  }
}

// Raises the 16 gaps up to behind by the digit row of an automaton node
// at once, and by its list of digits when some lie further back.
inline void raise_by_node(const TexPatternTables& set, std::uint32_t number, std::uint8_t* behind) {
  const TexDigitRow& row = set.automaton_digits[number];
  std::uint8_t* first = behind - 15;
#if defined(__SSE2__)
  __m128i gaps = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
  gaps = _mm_max_epu8(gaps, _mm_load_si128(reinterpret_cast<const __m128i*>(row.digits)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(first), gaps);
#else
  for (int b = 0; b < 16; b++)
    first[b] = std::max(first[b], row.digits[b]);
#endif
  if (std::uint32_t list = set.automaton_long[number]; list != 0)
    raise_gaps(set.trie_outputs.data() + list, behind);
}

// Takes the word's letters from input[at] on, up to the first character
// that is no letter or the 63rd letter, and raises the gaps by the
// patterns that occur in the dotted word; at is left behind the last
// letter.  Returns true when every letter was one byte, and then leaves
// word.offsets unset: letter j lies at the word's start plus j.  Inlined
// where a word is hyphenated, as its loop is most of the work.
template <bool kByAutomaton>
inline bool take_word(const TexPatternTables& set, std::string_view input, std::size_t& at,
                      DottedWord& word, DottedGaps& gaps) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
  const std::uint32_t* automaton = set.automaton.data();
  const std::uint32_t* rows = set.automaton_rows.data();
  const std::size_t begin = at;
  std::uint32_t row = 0;
  std::uint8_t* behind = gaps.v + 1;
  auto match = [&](std::uint32_t code) {
    if constexpr (kByAutomaton) {
      std::uint32_t node = automaton[row + code];
      row = rows[node];
      raise_by_node(set, node, behind);
    }
    behind++;
  };
  word.codes[0] = kTexEdgeCode;
  match(kTexEdgeCode);
  int k = 0;
  // Letters of one byte, as long as they last: their place is their count.
  const std::size_t stop = std::min(input.size(), at + kTexWordLetters);
  while (at < stop) {
    std::uint32_t code = set.byte_codes[bytes[at]];
    if (code == 0 || code == kTexDecodeFirst)
      break;
    word.codes[++k] = static_cast<std::uint16_t>(code);
    match(code);
    at++;
  }
  bool one_byte_letters = at == stop || set.byte_codes[bytes[at]] != kTexDecodeFirst;
  if (!one_byte_letters) {
    for (int i = 0; i < k; i++)
      word.offsets[i] = static_cast<std::uint32_t>(begin + i);
    while (k < kTexWordLetters && at < input.size()) {
      int length = 0;
      std::uint32_t code = next_code(set, input, at, length);
      if (code == 0)
        break;
      word.offsets[k] = static_cast<std::uint32_t>(at);
      word.codes[++k] = static_cast<std::uint16_t>(code);
      match(code);
      at += length;
    }
    word.offsets[k] = static_cast<std::uint32_t>(at);
  }
  word.codes[k + 1] = kTexEdgeCode;
  word.codes[k + 2] = 0;
  word.letters = k;
  match(kTexEdgeCode);
  if constexpr (!kByAutomaton)
    match_patterns(set, word, k + 1, gaps);
  return one_byte_letters;
}

// The odd gaps as bits: bit j for the gap after letter j (0 to 63).
std::uint64_t odd_gaps(const DottedGaps& gaps) {
  std::uint64_t odd = 0;
#if defined(__SSE2__)
  for (std::size_t i = 0; i < 4; i++) {
    __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gaps.v + 1 + 16 * i));
    auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(values, 7)));
    odd |= static_cast<std::uint64_t>(bits) << (16 * i);
  }
#else
  for (int j = 0; j < 64; j++)
    odd |= static_cast<std::uint64_t>(gaps.v[j + 1] & 1) << j;
#endif
  return odd;
}

// Finds the word in input: passes over the characters in front that are
// no letters, then takes the letters up to the first other character or
// the 63rd letter.  The whole input must be valid UTF-8.
void find_word(const TexPatternTables& set, std::string_view input, DottedWord& word) {
  word.letters = 0;
  word.prefix_characters = 0;
  word.offsets[0] = 0;
  if (!set.finished) {
    word.status =
        valid_utf8_from(input, 0) ? TexWordStatus::no_letters : TexWordStatus::invalid_utf8;
    return;
  }
  std::size_t size = input.size();
  std::size_t at = 0;
  std::uint32_t code = 0;
  int length = 0;
  for (;; at += length, word.prefix_characters++) {
    if (at == size) {
      word.status = TexWordStatus::no_letters;
      return;
    }
    code = next_code(set, input, at, length);
    if (length == 0) {
      word.status = TexWordStatus::invalid_utf8;
      return;
    }
    if (code != 0)
      break;
  }
  int k = 0;
  word.codes[0] = kTexEdgeCode;
  for (;;) {
    word.offsets[k] = static_cast<std::uint32_t>(at);
    word.codes[++k] = static_cast<std::uint16_t>(code);
    at += length;
    if (k == kTexWordLetters || at == size)
      break;
    code = next_code(set, input, at, length);
    if (length == 0) {
      word.status = TexWordStatus::invalid_utf8;
      return;
    }
    if (code == 0)
      break;
  }
  word.offsets[k] = static_cast<std::uint32_t>(at);
  word.codes[k + 1] = kTexEdgeCode;
  word.codes[k + 2] = 0;
  word.letters = k;
  word.status =
      valid_utf8_from(input, at) ? TexWordStatus::hyphenated : TexWordStatus::invalid_utf8;
}

// The exception for the word's letters, or -1.
int find_exception(const TexPatternTables& set, const DottedWord& word) {
  int n = word.letters;
  const std::uint16_t* codes = word.codes + 1;
  std::size_t filter_bits = set.exception_filter.size() * 64;
  std::uint32_t bit = tex_exception_filter_bit(codes, n, filter_bits);
  if ((set.exception_filter[bit / 64] >> (bit % 64) & 1) == 0)
    return -1;
  std::size_t mask = set.exception_slots.size() - 1;
  for (std::size_t slot = tex_exception_hash(codes, n) & mask; set.exception_slots[slot] != 0;
       slot = (slot + 1) & mask) {
    std::uint32_t e = set.exception_slots[slot] - 1;
    const TexException& exception = set.exceptions[e];
    if (exception.letter_count == static_cast<std::uint32_t>(n) &&
        std::memcmp(set.exception_codes.data() + exception.first_code, codes,
                    sizeof(std::uint16_t) * n) == 0)
      return static_cast<int>(e);
  }
  return -1;
}

// Raises the gaps to the largest digit of each pattern that occurs in the
// dotted word from a start of 0 to last_start, walking down the trie from
// each start as TeX does.
void match_patterns(const TexPatternTables& set, const DottedWord& word, int last_start,
                    DottedGaps& gaps) {
  const TexTrieEntry* trie = set.trie.data();
  for (int start = 0; start <= last_start; start++) {
    std::uint32_t node = 0;
    for (const std::uint16_t* code = word.codes + start;; code++) {
      std::uint32_t entry = trie[node].base + *code;
      if (trie[entry].check != node)
        break;
      node = entry;
      std::uint32_t p = set.trie_patterns[entry];
      if (p == 0)
        continue;
      const TexPattern& pattern = set.patterns[p - 1];
      for (std::uint32_t i = 0; i < pattern.raise_count; i++) {
        const TexRaise& raise = set.raises[pattern.first_raise + i];
        std::uint8_t& gap = gaps.v[start + raise.offset];
        if (raise.value > gap)
          gap = raise.value;
      }
    }
  }
}

// Lists the patterns that occur in the dotted word, by start and then by
// length, walking down the trie from each start as TeX does.
void find_occurrences_by_trie(const TexPatternTables& set, const DottedWord& word,
                              TexTrace& trace) {
  const TexTrieEntry* trie = set.trie.data();
  for (int start = 0; start <= word.letters + 1; start++) {
    std::uint32_t node = 0;
    for (int l = start;; l++) {
      std::uint32_t entry = trie[node].base + word.codes[l];
      if (trie[entry].check != node)
        break;
      node = entry;
      if (set.trie_patterns[entry] != 0) {
        trace.occurrences[trace.occurrence_count++] = {set.trie_patterns[entry] - 1,
                                                       static_cast<std::uint8_t>(start)};
      }
    }
  }
}

// The same through the automaton: its row's entry for a code leads to the
// node's child when it leads one deeper, else to a suffix, where the walk
// from this start ends.
void find_occurrences_by_automaton(const TexPatternTables& set, const DottedWord& word,
                                   TexTrace& trace) {
  const std::uint32_t* automaton = set.automaton.data();
  for (int start = 0; start <= word.letters + 1; start++) {
    std::uint32_t node = 0;
    for (int l = start; word.codes[l] != 0; l++) {
      std::uint32_t next = automaton[set.automaton_rows[node] + word.codes[l]];
      if (set.automaton_depths[next] != set.automaton_depths[node] + 1)
        break;
      node = next;
      if (set.trie_patterns[node] != 0) {
        trace.occurrences[trace.occurrence_count++] = {set.trie_patterns[node] - 1,
                                                       static_cast<std::uint8_t>(start)};
      }
    }
  }
}

// The work of tex_hyphenate, in each function that hyphenates.
inline void hyphenate_word(const TexPatternTables& set, std::string_view input,
                           TexMinimums minimums, TexHyphens& hyphens) {
  hyphens.count = 0;
  if (!set.finished) {
    hyphens.status =
        valid_utf8_from(input, 0) ? TexWordStatus::no_letters : TexWordStatus::invalid_utf8;
    return;
  }
  std::size_t at = 0;
  for (int length = 1;; at += length) {
    if (at == input.size()) {
      hyphens.status = TexWordStatus::no_letters;
      return;
    }
    if (next_code(set, input, at, length) != 0)
      break;
    if (length == 0) {
      hyphens.status = TexWordStatus::invalid_utf8;
      return;
    }
  }
  // The word is taken and matched in one pass; the rest of the input is
  // only checked for valid UTF-8.  Without the complete automaton (a set
  // too large for it) the word is matched down the trie from each start.
  const std::size_t begin = at;
  DottedWord word;
  DottedGaps gaps;
  std::memset(&gaps, 0, sizeof gaps);
  bool one_byte_letters = !set.automaton.empty() ? take_word<true>(set, input, at, word, gaps)
                                                 : take_word<false>(set, input, at, word, gaps);
  if (at != input.size() && !valid_utf8_from(input, at)) {
    hyphens.status = TexWordStatus::invalid_utf8;
    return;
  }
  hyphens.status = TexWordStatus::hyphenated;
  const int k = word.letters;
  if (k < minimums.left + minimums.right)
    return;
  // The gaps the minimums leave: from left to k - right.
  std::uint64_t allowed =
      ((std::uint64_t{2} << (k - minimums.right)) - 1) & ~((std::uint64_t{1} << minimums.left) - 1);
  std::uint64_t chosen = odd_gaps(gaps) & allowed;
  // Most words are no exception: the filter tells at once.
  std::size_t filter_bits = set.exception_filter.size() * 64;
  std::uint32_t bit = tex_exception_filter_bit(word.codes + 1, k, filter_bits);
  if ((set.exception_filter[bit / 64] >> (bit % 64) & 1) != 0) {
    int exception = find_exception(set, word);
    if (exception >= 0)
      chosen = set.exceptions[exception].hyphens & allowed;
  }
  for (; chosen != 0; chosen &= chosen - 1) {
    int j = std::countr_zero(chosen);
    hyphens.offsets[hyphens.count++] =
        one_byte_letters ? static_cast<std::uint32_t>(begin + j) : word.offsets[j];
  }
}

// Whether input is valid UTF-8 from at on.
bool valid_utf8_from(std::string_view input, std::size_t at) {
  std::uint32_t code_point = 0;
  while (at < input.size()) {
    if (static_cast<unsigned char>(input[at]) < 0x80) {
      at++;
      continue;
    }
    int length = decode_utf8(input, at, code_point);
    if (length == 0)
      return false;
    at += length;
  }
  return true;
}

// Copies size bytes, from sizeof(Unit) to twice that, as two overlapping
// units: the first and the last.
template <typename Unit>
inline void copy_two_units(char* to, const char* from, std::size_t size) {
  Unit head;
  Unit tail;
  std::memcpy(&head, from, sizeof(Unit));
  std::memcpy(&tail, from + size - sizeof(Unit), sizeof(Unit));
  std::memcpy(to, &head, sizeof(Unit));
  std::memcpy(to + size - sizeof(Unit), &tail, sizeof(Unit));
}

// Copies a piece of input, as short as those between hyphens mostly are,
// in two overlapping loads and stores rather than by a call.  Nothing is
// read for a piece of no bytes, so an empty view's null data is never used.
inline void copy_piece(char* to, const char* from, std::size_t size) {
  if (size >= 8) {
    if (size > 16) {
      std::memcpy(to, from, size);
      return;
    }
    copy_two_units<std::uint64_t>(to, from, size);
  } else if (size >= 4) {
    copy_two_units<std::uint32_t>(to, from, size);
  } else if (size >= 2) {
    copy_two_units<std::uint16_t>(to, from, size);
  } else if (size == 1) {
    *to = *from;
  }
}

// Writes input with the mark at each hyphen into out; returns where the
// answer ends.  A mark of one byte, as "-", is stored as a byte.  Offsets
// that do not fit the input (one in front of the one before, or behind the
// input's end) stop the hyphens, and a count beyond the room of the
// offsets is taken as the room.
template <bool kOneByteMark>
char* write_marked(std::string_view input, const TexHyphens& hyphens, std::string_view mark,
                   char* out) {
  const char* from = input.data();
  std::size_t rest = input.size();
  const std::uint32_t* const last = hyphens.offsets + std::clamp(hyphens.count, 0, kTexWordLetters);
  for (const std::uint32_t* offset = hyphens.offsets; offset != last; offset++) {
    // An offset in front of from wraps round to a piece longer than the rest.
    const std::size_t piece = *offset - static_cast<std::size_t>(from - input.data());
    if (piece > rest) [[unlikely]]
      break;
    copy_piece(out, from, piece);
    out += piece;
    from += piece;
    rest -= piece;
    if constexpr (kOneByteMark) {
      *out++ = mark[0];
    } else {
      copy_piece(out, mark.data(), mark.size());
      out += mark.size();
    }
  }
  copy_piece(out, from, rest);
  return out + rest;
}

// What became of the gap after letter j of a word, with its value.
TexGap gap_outcome(std::uint8_t value, int j, int letters, TexMinimums minimums) {
  if ((value & 1) == 0)
    return TexGap::none;
  if (letters < minimums.left + minimums.right)
    return TexGap::cut_short;
  if (j < minimums.left)
    return TexGap::cut_left;
  if (j > letters - minimums.right)
    return TexGap::cut_right;
  return TexGap::hyphen;
}

}  // namespace

}  // namespace tex_rules
