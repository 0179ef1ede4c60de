// Fuzzes the C library through hyphpat.h alone: patterns and exceptions of
// any bytes loaded from memory, then words of any bytes hyphenated with
// rooms of every size.  A load gives a set or a code with a one-line
// message; an answer is the word with the mark in front of each character
// that hyphpat_positions names, fits the room that HYPHPAT_ANSWER_ROOM
// gives, and with one byte less of room is refused without a byte written
// past it; the trace agrees on the letters.
//
// The input: a first byte for the minimums and the mark, the patterns, a
// line "==", the exceptions, a line "==", then one word a line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "hyphpat.h"

namespace {

constexpr char kSeparator[] = "\n==\n";
constexpr char kGuard = '\x5A';

// Cuts the next part off rest, up to the separator (or all of it).
std::string_view next_part(std::string_view& rest) {
  std::size_t end = rest.find(kSeparator);
  std::string_view part = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 4);
  return part;
}

// The word with the mark in front of the characters at the positions.
std::string marked(std::string_view word, const std::size_t* positions, int count,
                   std::string_view mark) {
  std::string out;
  std::size_t character = 0;
  int next = 0;
  for (std::size_t at = 0; at < word.size(); at++) {
    bool starts = (static_cast<unsigned char>(word[at]) & 0xC0) != 0x80;
    if (starts) {
      if (next < count && positions[next] == character) {
        out += mark;
        next++;
      }
      character++;
    }
    out += word[at];
  }
  fuzz_check(next == count, "every position lies in the word");
  return out;
}

void check_word(const hyphpat_patterns* patterns, std::string_view word, int left, int right,
                const char* mark) {
  const std::size_t room = HYPHPAT_ANSWER_ROOM(word.size(), std::strlen(mark));
  std::vector<char> out(room + 8, kGuard);
  long length =
      hyphpat_hyphenate(patterns, word.data(), word.size(), left, right, mark, out.data(), room);
  for (std::size_t i = room; i < out.size(); i++)
    fuzz_check(out[i] == kGuard, "nothing written past the room");
  std::size_t positions[HYPHPAT_MOST_LETTERS];
  int count = hyphpat_positions(patterns, word.data(), word.size(), left, right, positions,
                                HYPHPAT_MOST_LETTERS);
  int letters = -1;
  unsigned char values[HYPHPAT_MOST_LETTERS + 1];
  hyphpat_trace_item items[8];
  long traced =
      hyphpat_trace(patterns, word.data(), word.size(), &letters, values, sizeof values, items, 8);
  if (length == HYPHPAT_ERROR_UTF8) {
    fuzz_check(count == HYPHPAT_ERROR_UTF8 && traced == HYPHPAT_ERROR_UTF8,
               "invalid UTF-8 is so for every function");
    fuzz_check(std::memcmp(out.data(), word.data(), word.size()) == 0 && out[word.size()] == 0,
               "invalid UTF-8 comes back as it stands");
    return;
  }
  fuzz_check(length >= 0, "a valid word is answered");
  fuzz_check(count >= 0 && count <= HYPHPAT_MOST_LETTERS, "positions are counted");
  fuzz_check(traced >= 0 && letters >= 0 && letters <= HYPHPAT_MOST_LETTERS,
             "the trace counts its letters");
  fuzz_check(count == 0 || letters >= 2, "a hyphen needs letters on both sides");
  fuzz_check(out[static_cast<std::size_t>(length)] == 0, "the answer ends with a NUL");
  std::string answer(out.data(), static_cast<std::size_t>(length));
  fuzz_check(answer == marked(word, positions, count, mark),
             "the answer is the word marked at its positions");
  // Just the room it needs, and a byte less.
  std::vector<char> tight(static_cast<std::size_t>(length) + 9, kGuard);
  fuzz_check(hyphpat_hyphenate(patterns, word.data(), word.size(), left, right, mark, tight.data(),
                               static_cast<std::size_t>(length) + 1) == length,
             "the room of the answer and its NUL suffices");
  std::memset(tight.data(), kGuard, tight.size());
  fuzz_check(hyphpat_hyphenate(patterns, word.data(), word.size(), left, right, mark, tight.data(),
                               static_cast<std::size_t>(length)) == HYPHPAT_ERROR_ROOM,
             "a byte less of room is refused");
  for (std::size_t i = static_cast<std::size_t>(length); i < tight.size(); i++)
    fuzz_check(tight[i] == kGuard, "nothing written past a room too small");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  static const char* const kMarks[] = {"-", "=", "\xc2\xad", "<shy/>"};
  const int left = data[0] & 7;
  const int right = (data[0] >> 3) & 7;
  const char* mark = kMarks[data[0] >> 6];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string_view patterns = next_part(rest);
  std::string_view exceptions = next_part(rest);

  hyphpat_patterns* set = reinterpret_cast<hyphpat_patterns*>(&set);
  char message[128];
  std::memset(message, kGuard, sizeof message);
  int code = hyphpat_load_memory(patterns.data(), patterns.size(), exceptions.data(),
                                 exceptions.size(), &set, message, 100);
  fuzz_check(std::memchr(message, 0, 100) != nullptr, "the message ends within its room");
  fuzz_check(message[100] == kGuard, "nothing written past the message's room");
  if (code != HYPHPAT_OK) {
    fuzz_check(code == HYPHPAT_ERROR_PATTERNS || code == HYPHPAT_ERROR_MEMORY,
               "a load fails for its patterns");
    fuzz_check(set == nullptr, "a failed load gives no set");
    fuzz_check(message[0] != 0 && std::strchr(message, '\n') == nullptr,
               "a failed load says why on one line");
    return 0;
  }
  fuzz_check(set != nullptr, "a load gives a set");
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    check_word(set, rest.substr(0, end), left, right, mark);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  hyphpat_free(set);
  return 0;
}
