// The C library's functions on small sets of their own, and every kind of
// bad input: each gives its code and message, and nothing is written past
// the room given.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "hyphpat.h"

// Allocations that fail on purpose: the library's calls to operator new
// come here too (but on Windows, whose DLL has a runtime of its own).
namespace {
// Checks the C interface from the caller's side, mostly by tables of cases run in a loop. The load
// and hyphenate helpers wrap the raw calls: a loaded set is owned by a Set, which frees it, and an
// error code becomes text that a comparison shows. Tests of failing loads use raw pointers
// instead, to see what the call leaves in them. The counter below is the one state shared between
// the tests and the replaced operator new; it must be back below 0 before a test does anything
// else that allocates.
thread_local long allocations_left = -1;  // below 0: none fails
}  // namespace

// Counts down to the failure: with allocations_left at 2, two calls succeed and the third throws.
// The counter then stays at 0, so later calls on the thread fail too until a test resets it. Being
// thread_local, it leaves other threads' allocations alone.
void* operator new(std::size_t size) {
  if (allocations_left == 0)
    throw std::bad_alloc();
  if (allocations_left > 0)
    allocations_left--;
  // malloc may answer a size of 0 with NULL, which would look like a lack of memory, so one byte
  // is asked for instead.
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr)
    throw std::bad_alloc();
  return block;
}

// The blocks come from malloc, so both forms of delete must be replaced along with new and hand
// them to free.
void operator delete(void* block) noexcept {
  std::free(block);
}

// The compiler may call this sized form instead of the plain one; the size is not needed by free.
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace {

// Lets unique_ptr release a set by the library's own function, also when an assertion leaves a
// test early.
struct SetDeleter {
  void operator()(hyphpat_patterns* patterns) const {
    hyphpat_free(patterns);
  }
};
using Set = std::unique_ptr<hyphpat_patterns, SetDeleter>;

constexpr char kPatterns[] =
    "% a small set\n"
    "\\patterns{a1b 1ba hy3ph he2n hena4 hen5at 1na n2at 1tio 2io o2n}\n"
    "\\hyphenation{tab-le}\n";

// Loads a set that is expected to be good. A failure is recorded with the library's message, by
// EXPECT since ASSERT cannot be used in a function that returns a value; the Set may then be
// empty.
Set load(const std::string& patterns, const char* exceptions = nullptr) {
  hyphpat_patterns* set = nullptr;
  char message[256];
  int code = hyphpat_load_memory(patterns.data(), patterns.size(), exceptions,
                                 exceptions != nullptr ? std::strlen(exceptions) : 0, &set, message,
                                 sizeof message);
  EXPECT_EQ(code, HYPHPAT_OK) << message;
  return Set(set);
}

std::string hyphenate(const hyphpat_patterns* set, const std::string& word, int left = 2,
                      int right = 3, const char* mark = "-") {
  // The room is worked out from the sizes of word and mark by the header's macro, so these calls
  // also test that the macro gives enough.
  std::string out(HYPHPAT_ANSWER_ROOM(word.size(), std::strlen(mark)), '\0');
  long length =
      hyphpat_hyphenate(set, word.data(), word.size(), left, right, mark, out.data(), out.size());
  // A negative length is an error code, and must be caught before it is cast to an unsigned size.
  // The text returned makes the caller's comparison fail with the code in view.
  if (length < 0)
    return std::string("error ") + std::to_string(length);
  EXPECT_EQ(out[static_cast<std::size_t>(length)], '\0');
  // Cuts off the NUL and the unused room, so that the result compares equal to the plain answer.
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// A file of its own in the test's temporary folder.
std::string write_file(const std::string& name, const std::string& bytes) {
  // The process id in the name keeps test programs running at the same time from overwriting each
  // other's files.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("hyphpat_api_test_" + std::to_string(::getpid()) + "_" + name);
  // Binary mode keeps line ends and odd bytes as given. The stream is a temporary, closed at the
  // end of this statement, so the file is complete before its path is used.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

TEST(Api, HyphenatesAsTexWithMinimumsAndMarks) {
  // In hyphenation the highest values are 3 after hy (hy3ph) and 5 after hyphen (hen5at), both odd
  // and so breaks. The other places hold 0 or an even value: after hyphena, for one, the 4 of
  // hena4 beats the 1 of 1tio.
  Set set = load(kPatterns);
  struct Case {
    const char* word;
    int left;
    int right;
    const char* mark;
    const char* answer;
  };
  // A left minimum of 3 drops the break after the two letters hy. The literal with the soft hyphen
  // (C2 AD) is split before ation because a hex escape would otherwise take in the a as one more
  // digit.
  const Case cases[] = {
      {"hyphenation", 2, 3, "-", "hy-phen-ation"},
      {"hyphenation", 2, 3, "=", "hy=phen=ation"},
      {"hyphenation", 2, 3, "\xc2\xad",
       "hy\xc2\xadphen\xc2\xad"
       "ation"},
      {"hyphenation", 3, 3, "-", "hyphen-ation"},
      {"Hyphenation, and more", 2, 3, "-", "Hy-phen-ation, and more"},
      {"  hyphenation", 2, 3, "-", "  hy-phen-ation"},
      {"table", 1, 1, "-", "tab-le"},  // the exception, not the patterns' a1b
      {"abab", 1, 1, "-", "a-ba-b"},
      {"abab", 0, 0, "-", "a-ba-b"},  // below 1 is 1, as TeX takes it
      {"abab", 2, 2, "-", "abab"},
      {"", 2, 3, "-", ""},
      {"123", 2, 3, "-", "123"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hyphenate(set.get(), c.word, c.left, c.right, c.mark), c.answer) << c.word;
}

// Pieces of every length in front of, between and behind the hyphens, as
// the answer's writing copies short pieces and long ones each its own way.
TEST(Api, PiecesOfEveryLength) {
  // The one pattern allows a break before any x, so the places of the hyphens follow from k alone.
  Set set = load("\\patterns{1x}\n");
  for (const char* mark : {"-", "\xc2\xad"}) {
    // The word before the comma has 2k + 3 letters, so k = 30 gives 63, the most that are
    // hyphenated. The comma ends the word, and the rest must come out unchanged.
    for (std::size_t k = 1; k <= 30; k++) {
      const std::string piece(k, 'a');
      const std::string rest = ", " + std::string(k, 'z');
      const std::string word = piece + "x" + piece + "xa" + rest;
      const std::string answer = piece + mark + "x" + piece + mark + "xa" + rest;
      EXPECT_EQ(hyphenate(set.get(), word, 1, 1, mark), answer) << word;
    }
  }
}

TEST(Api, PositionsCountCharacters) {
  Set set = load(kPatterns);
  std::size_t positions[HYPHPAT_MOST_LETTERS];
  const std::string word = "\xc3\xa9hyphenation";  // an é in front: one character, two bytes
  // The minimums count characters as well: with é in front, the break after éhy has three letters
  // to its left.
  int count =
      hyphpat_positions(set.get(), word.data(), word.size(), 2, 3, positions, HYPHPAT_MOST_LETTERS);
  // The entries read below are only written when there are two breaks, so another count ends the
  // test here.
  ASSERT_EQ(count, 2) << hyphenate(set.get(), word);
  EXPECT_EQ(hyphenate(set.get(), word), "\xc3\xa9hy-phen-ation");
  // Counted in bytes these would be 4 and 8, as é takes two.
  EXPECT_EQ(positions[0], 3U);
  EXPECT_EQ(positions[1], 7U);
  // Too few places for them.
  EXPECT_EQ(hyphpat_positions(set.get(), word.data(), word.size(), 2, 3, positions, 1),
            HYPHPAT_ERROR_ROOM);
}

TEST(Api, TraceNamesPatternsAndExceptions) {
  Set set = load(kPatterns);
  // Starts at a value that no word has, so a call that leaves it unset is noticed.
  int letters = -1;
  unsigned char values[HYPHPAT_MOST_LETTERS + 1];
  hyphpat_trace_item items[64];
  long count = hyphpat_trace(set.get(), "hyphen", 6, &letters, values, sizeof values, items, 64);
  ASSERT_EQ(letters, 6);
  // hy3ph at 1 and he2n at 4 in the dotted word .hyphen.
  ASSERT_EQ(count, 2);
  // The text is taken by its stated size, so the test does not rely on a NUL behind it.
  EXPECT_EQ(std::string(items[0].text, items[0].size), "hy3ph");
  EXPECT_EQ(items[0].start, 1);
  EXPECT_EQ(items[0].line, 2U);
  EXPECT_EQ(items[0].is_exception, 0);
  EXPECT_EQ(std::string(items[1].text, items[1].size), "he2n");
  EXPECT_EQ(items[1].start, 4);
  // Seven values for six letters: the one at index i belongs to the place after i letters. So
  // hy3ph puts its 3 at index 2, and he2n, whose h is the fourth letter, its 2 at index 5.
  const unsigned char expected[] = {0, 0, 3, 0, 0, 2, 0};
  EXPECT_EQ(std::memcmp(values, expected, sizeof expected), 0);

  // An exception takes the place of the patterns: a1b also fits table, yet the exception is the
  // one item.
  count = hyphpat_trace(set.get(), "table", 5, &letters, values, sizeof values, items, 64);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(items[0].is_exception, 1);
  EXPECT_EQ(std::string(items[0].text, items[0].size), "tab-le");
  EXPECT_EQ(items[0].line, 3U);
  // The hyphen of tab-le stands after three letters. The 1 that a1b would give after ta must not
  // show up at index 2.
  EXPECT_EQ(values[3], 1);
  EXPECT_EQ(values[2], 0);
  // Fewer items than there are: the count says how many.
  EXPECT_EQ(hyphpat_trace(set.get(), "hyphen", 6, &letters, nullptr, 0, nullptr, 0), 2);
}

// The function returns 1 when the header states minimums and 0 when it does not, and fills in both
// numbers either way, with 2 and 3 as the fallback.
TEST(Api, HeaderMinimums) {
  struct Case {
    const char* source;
    int stated;
    int left;
    int right;
  };
  // Typesetting minimums win over those for generation, as in the first case: 3 and 4, not 1 and
  // 1. A header that comes after the first pattern does not count. With 99 and 1 only the left one
  // falls back, and the result is still 1.
  const Case cases[] = {
      {"% title: test\n% hyphenmins:\n%     generation:\n%         left:  1\n%         right: 1\n"
       "%     typesetting:\n%         left:  3\n%         right: 4\n% done: yes\n"
       "\\patterns{a1b}\n",
       1, 3, 4},
      {"% hyphenmins:\n%     typesetting:\n%         left: 1\n%         right: 2\r\na1b\n", 1, 1,
       2},
      // Without minimums for typesetting, those the patterns were made with.
      {"% hyphenmins:\n%     generation:\n%         left:  1\n%         right: 1\na1b\n", 1, 1, 1},
      {"a1b\n% hyphenmins:\n%     typesetting:\n%         left: 1\n%         right: 1\n", 0, 2, 3},
      // A minimum out of range is none: plain TeX's stands for it.
      {"% hyphenmins:\n%     typesetting:\n%         left: 99\n%         right: 1\na1b\n", 1, 2, 1},
      {"a1b\n", 0, 2, 3},
  };
  for (const Case& c : cases) {
    Set set = load(c.source);
    // Every expected minimum is at least 1, so a 0 left here shows that the call did not write it.
    int left = 0;
    int right = 0;
    EXPECT_EQ(hyphpat_header_minimums(set.get(), &left, &right), c.stated) << c.source;
    EXPECT_EQ(left, c.left) << c.source;
    EXPECT_EQ(right, c.right) << c.source;
  }
  EXPECT_EQ(hyphpat_header_minimums(nullptr, nullptr, nullptr), HYPHPAT_ERROR_ARGUMENT);
}

// One table for hyphpat_hyphenate, whose rows are reused for the positions and trace functions
// where the same argument matters to them too.
TEST(Api, BadArgumentsToTheWordFunctions) {
  Set set = load(kPatterns);
  char out[64];
  std::size_t positions[HYPHPAT_MOST_LETTERS];
  int letters = 0;
  const char seventeen[] = "12345678901234567";
  struct Case {
    const char* what;
    const hyphpat_patterns* set;
    const char* word;
    std::size_t size;
    int left;
    int right;
    const char* mark;
    char* out;
    std::size_t out_size;
    long code;
  };
  // With both minimums at 1, abab becomes a-ba-b: six bytes and a NUL. So rooms of 5 and 6 fail,
  // and 7 is just enough and returns 6. The size near LONG_MAX is refused because the length of an
  // answer is returned as a long.
  const Case cases[] = {
      {"no set", nullptr, "abab", 4, 2, 3, "-", out, sizeof out, HYPHPAT_ERROR_ARGUMENT},
      {"no word", set.get(), nullptr, 4, 2, 3, "-", out, sizeof out, HYPHPAT_ERROR_ARGUMENT},
      {"no mark", set.get(), "abab", 4, 2, 3, nullptr, out, sizeof out, HYPHPAT_ERROR_ARGUMENT},
      {"no out", set.get(), "abab", 4, 2, 3, "-", nullptr, 10, HYPHPAT_ERROR_ARGUMENT},
      {"an empty mark", set.get(), "abab", 4, 2, 3, "", out, sizeof out, HYPHPAT_ERROR_ARGUMENT},
      {"a mark of 17 bytes", set.get(), "abab", 4, 2, 3, seventeen, out, sizeof out,
       HYPHPAT_ERROR_ARGUMENT},
      {"left below 0", set.get(), "abab", 4, -1, 3, "-", out, sizeof out, HYPHPAT_ERROR_ARGUMENT},
      {"right above 999", set.get(), "abab", 4, 2, 1000, "-", out, sizeof out,
       HYPHPAT_ERROR_ARGUMENT},
      {"left above 999", set.get(), "abab", 4, 1000, 3, "-", out, sizeof out,
       HYPHPAT_ERROR_ARGUMENT},
      {"right below 0", set.get(), "abab", 4, 2, -1, "-", out, sizeof out, HYPHPAT_ERROR_ARGUMENT},
      {"the largest minimums", set.get(), "abab", 4, 999, 999, "-", out, sizeof out, 4},
      {"no room at all", set.get(), "abab", 4, 1, 1, "-", out, 0, HYPHPAT_ERROR_ROOM},
      {"room for the word, not its hyphens", set.get(), "abab", 4, 1, 1, "-", out, 5,
       HYPHPAT_ERROR_ROOM},
      {"room but for the NUL", set.get(), "abab", 4, 1, 1, "-", out, 6, HYPHPAT_ERROR_ROOM},
      {"just the room", set.get(), "abab", 4, 1, 1, "-", out, 7, 6},
      {"no word, size 0", set.get(), nullptr, 0, 2, 3, "-", out, 1, 0},
      {"invalid UTF-8", set.get(), "ab\xff", 3, 1, 1, "-", out, sizeof out, HYPHPAT_ERROR_UTF8},
      {"a character cut short", set.get(), "abab\xc3", 5, 1, 1, "-", out, sizeof out,
       HYPHPAT_ERROR_UTF8},
      {"an overlong form", set.get(), "\xc0\xafzz", 4, 1, 1, "-", out, sizeof out,
       HYPHPAT_ERROR_UTF8},
      // Refused before a byte of the word is read.
      {"a size no word has", set.get(), "abab", SIZE_MAX, 1, 1, "-", out, sizeof out,
       HYPHPAT_ERROR_ARGUMENT},
      {"a byte more than an answer's length leaves room for", set.get(), "abab",
       std::size_t{LONG_MAX} - HYPHPAT_MOST_LETTERS * HYPHPAT_LONGEST_MARK, 2, 3, "-", out,
       sizeof out, HYPHPAT_ERROR_ARGUMENT},
  };
  for (const Case& c : cases) {
    // The filler occurs in no answer, so a byte that is still # was not written. When the row
    // passes no buffer, all of out must remain filler.
    std::memset(out, '#', sizeof out);
    long code =
        hyphpat_hyphenate(c.set, c.word, c.size, c.left, c.right, c.mark, c.out, c.out_size);
    EXPECT_EQ(code, c.code) << c.what;
    // Nothing past the room given.
    for (std::size_t i = c.out == out ? c.out_size : 0; i < sizeof out; i++)
      ASSERT_EQ(out[i], '#') << c.what << ": byte " << i;
    // With invalid UTF-8 the call returns the error but still gives the word back unhyphenated,
    // ended by a NUL. The other two functions must refuse the same bytes.
    if (c.code == HYPHPAT_ERROR_UTF8) {
      EXPECT_EQ(std::string(out), std::string(c.word, c.size)) << c.what;
      EXPECT_EQ(hyphpat_positions(c.set, c.word, c.size, c.left, c.right, positions, 63), c.code);
      EXPECT_EQ(hyphpat_trace(c.set, c.word, c.size, &letters, nullptr, 0, nullptr, 0), c.code);
    }
    // Leaves out the rows whose fault lies in the mark or the output buffer, as hyphpat_positions
    // takes neither. What remains is a bad set, word, size or minimum.
    if (c.code == HYPHPAT_ERROR_ARGUMENT && c.mark != nullptr && c.mark[0] != 0 &&
        std::strlen(c.mark) <= HYPHPAT_LONGEST_MARK && c.out != nullptr) {
      EXPECT_EQ(hyphpat_positions(c.set, c.word, c.size, c.left, c.right, positions, 63), c.code)
          << c.what;
      // hyphpat_trace takes no minimums, so a row that is wrong only in those cannot fail there.
      if (c.left >= 0 && c.left <= 999 && c.right >= 0 && c.right <= 999) {
        EXPECT_EQ(hyphpat_trace(c.set, c.word, c.size, &letters, nullptr, 0, nullptr, 0), c.code)
            << c.what;
      }
    }
  }
  // A NULL array is an error when its stated room is not 0.
  EXPECT_EQ(hyphpat_positions(set.get(), "abab", 4, 1, 1, nullptr, 5), HYPHPAT_ERROR_ARGUMENT);
  EXPECT_EQ(hyphpat_trace(set.get(), "abab", 4, nullptr, nullptr, 0, nullptr, 0),
            HYPHPAT_ERROR_ARGUMENT);
  // No room for positions: enough for a word without hyphens, not for one with.
  EXPECT_EQ(hyphpat_positions(set.get(), "abab", 4, 2, 2, nullptr, 0), 0);
  EXPECT_EQ(hyphpat_positions(set.get(), "abab", 4, 1, 1, nullptr, 0), HYPHPAT_ERROR_ROOM);
  hyphpat_trace_item items[4];
  unsigned char values[8];
  // NULL for values or items goes only with a room of 0; here a room of 5 and then of 4 is
  // claimed.
  EXPECT_EQ(hyphpat_trace(set.get(), "abab", 4, &letters, nullptr, 5, items, 4),
            HYPHPAT_ERROR_ARGUMENT);
  EXPECT_EQ(hyphpat_trace(set.get(), "abab", 4, &letters, values, sizeof values, nullptr, 4),
            HYPHPAT_ERROR_ARGUMENT);
  EXPECT_EQ(hyphpat_trace(nullptr, "abab", 4, &letters, values, sizeof values, items, 4),
            HYPHPAT_ERROR_ARGUMENT);
  // The exception applies even where there is no room for its item.
  EXPECT_EQ(hyphpat_trace(set.get(), "table", 5, &letters, values, sizeof values, nullptr, 0), 1);
  EXPECT_EQ(values[3], 1);
  int left = 0;
  int right = 0;
  EXPECT_EQ(hyphpat_header_minimums(set.get(), nullptr, &right), HYPHPAT_ERROR_ARGUMENT);
  EXPECT_EQ(hyphpat_header_minimums(set.get(), &left, nullptr), HYPHPAT_ERROR_ARGUMENT);
  // The counting functions return an unsigned number and have no error code, so a NULL set counts
  // as 0.
  EXPECT_EQ(hyphpat_exception_count(nullptr), 0U);
  EXPECT_EQ(hyphpat_pattern_count(nullptr), 0U);
  EXPECT_EQ(hyphpat_pattern_count(set.get()), 11U);
  EXPECT_EQ(hyphpat_exception_count(set.get()), 1U);
  // Passes if it returns: freeing NULL must do nothing.
  hyphpat_free(nullptr);
}

// Checks the limit of 63 letters by comparing the long word with its own first 63 letters
// hyphenated alone.
TEST(Api, AWordOfTenThousandLetters) {
  Set set = load(kPatterns);
  std::string word;
  for (int i = 0; i < 2500; i++)
    word += "abab";
  // As TeX does: the first 63 letters hyphenated, the rest as it stands.
  std::string first = word.substr(0, 63);
  std::string answer = hyphenate(set.get(), word, 1, 1);
  // The space ends the short word inside the text; it comes back as the last byte of the answer
  // and is cut off again below.
  std::string first_answer = hyphenate(set.get(), first + " ", 1, 1);
  EXPECT_EQ(answer, first_answer.substr(0, first_answer.size() - 1) + word.substr(63));
  // The breaks fall between a and b, after letters 1, 3, 5 and so on to 61, which makes 31. Letter
  // 63 is an a as well, but the b behind it is beyond the limit.
  EXPECT_EQ(answer.size(), word.size() + 31);
  std::size_t positions[HYPHPAT_MOST_LETTERS];
  EXPECT_EQ(hyphpat_positions(set.get(), word.data(), word.size(), 1, 1, positions, 63), 31);
  EXPECT_EQ(positions[30], 61U);
}

// Goes through the failures of hyphpat_load_file, each with full, no and too little room for the
// message.
TEST(Api, LoadingFaultsGiveCodeAndMessage) {
  const std::string missing = std::filesystem::temp_directory_path() / "hyphpat-no-such-file";
  const std::string folder = std::filesystem::temp_directory_path();
  const std::string bad_patterns = write_file("bad.pat", "a1b\nab12c\n");
  const std::string good_patterns = write_file("good.pat", "a1b\n");
  const std::string bad_exceptions = write_file("bad.hyp", "ta-ble\nta\xffle\n");
  const std::string unbalanced = write_file("bad.tex", "\\patterns{a1b\n");
  struct Case {
    const char* what;
    const char* patterns;
    const char* exceptions;
    int code;
    std::string message;  // its start
  };
  // Only the start of a message is compared: the path, the line where there is one, and the fixed
  // words. The remainder can differ, as with the system's own reason for a folder.
  const Case cases[] = {
      {"a missing file", missing.c_str(), nullptr, HYPHPAT_ERROR_FILE,
       missing + ": cannot be read: No such file or directory"},
      {"a missing exceptions file", good_patterns.c_str(), missing.c_str(), HYPHPAT_ERROR_FILE,
       missing + ": cannot be read: "},
      {"a folder", folder.c_str(), nullptr, HYPHPAT_ERROR_FILE, folder + ": cannot be read: "},
      {"two digits in a row", bad_patterns.c_str(), nullptr, HYPHPAT_ERROR_PATTERNS,
       bad_patterns + ":2: "},
      {"invalid UTF-8 in an exception", good_patterns.c_str(), bad_exceptions.c_str(),
       HYPHPAT_ERROR_PATTERNS, bad_exceptions + ":2: invalid UTF-8"},
      {"a brace left open", unbalanced.c_str(), nullptr, HYPHPAT_ERROR_PATTERNS,
       unbalanced + ":1: "},
      {"no path", nullptr, nullptr, HYPHPAT_ERROR_ARGUMENT, "a NULL argument"},
  };
  for (const Case& c : cases) {
    // The pointer starts as a non-null address that is no set, so the NULL expected below can only
    // have been written by the call.
    hyphpat_patterns* set = reinterpret_cast<hyphpat_patterns*>(&set);  // must become NULL
    char message[512];
    EXPECT_EQ(hyphpat_load_file(c.patterns, c.exceptions, &set, message, sizeof message), c.code)
        << c.what;
    EXPECT_EQ(set, nullptr) << c.what;
    EXPECT_EQ(std::string(message).substr(0, c.message.size()), c.message) << c.what;
    // A message has to fit on one line, whatever the fault.
    EXPECT_EQ(std::strchr(message, '\n'), nullptr) << c.what;
    // No room for a message, and a room too small for it.
    EXPECT_EQ(hyphpat_load_file(c.patterns, c.exceptions, &set, nullptr, 0), c.code) << c.what;
    char small[8];
    std::memset(small, '#', sizeof small);
    // A room of 5 must hold the first 4 characters and a NUL. The buffer has 8 bytes, so that the
    // sixth can show a write past the stated room.
    EXPECT_EQ(hyphpat_load_file(c.patterns, c.exceptions, &set, small, 5), c.code) << c.what;
    EXPECT_EQ(std::string(small, 5), std::string(message, 4) + '\0') << c.what;
    EXPECT_EQ(small[5], '#') << c.what;
  }
  // The files are good here; the fault is that there is nowhere to put the set.
  EXPECT_EQ(hyphpat_load_file(good_patterns.c_str(), nullptr, nullptr, nullptr, 0),
            HYPHPAT_ERROR_ARGUMENT);
  for (const std::string& file : {bad_patterns, good_patterns, bad_exceptions, unbalanced})
    std::remove(file.c_str());
}

TEST(Api, LoadingFromMemory) {
  hyphpat_patterns* set = nullptr;
  char message[256];
  // The patterns are a std::string, with a size of its own, so that one case can hold a zero byte
  // in the middle.
  struct Case {
    const char* what;
    std::string patterns;
    const char* exceptions;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"no patterns at all", "", nullptr, HYPHPAT_OK, ""},
      {"a list", "a1b\n1ba\n", "ta-ble\n", HYPHPAT_OK, ""},
      {"a character that is no letter",
       "a1b\nx\x01"
       "1y\n",
       nullptr, HYPHPAT_ERROR_PATTERNS, "patterns:2: not a letter: "},
      {"the same letters twice", "a1b\nb1c\na3b\n", nullptr, HYPHPAT_ERROR_PATTERNS,
       "patterns:3: "},
      {"a bad exception", "a1b\n", "ok\nno-\x01\n", HYPHPAT_ERROR_PATTERNS, "exceptions:2: "},
      {"a zero byte", std::string("a1b\n\0b1\n", 8), nullptr, HYPHPAT_ERROR_PATTERNS,
       "patterns:2: "},
      {"two errors: the first named, the rest counted", "a1b\na1b\nab12c\n", nullptr,
       HYPHPAT_ERROR_PATTERNS,
       "patterns:2: the same pattern as on line 1 (TeX: \"Duplicate pattern\") (and 1 "
       "more)"},
      {"an exception twice", "a1b\n", "ta-ble\nta-ble\n", HYPHPAT_OK, ""},
  };
  for (const Case& c : cases) {
    int code = hyphpat_load_memory(c.patterns.data(), c.patterns.size(), c.exceptions,
                                   c.exceptions != nullptr ? std::strlen(c.exceptions) : 0, &set,
                                   message, sizeof message);
    EXPECT_EQ(code, c.code) << c.what << ": " << message;
    EXPECT_EQ(std::string(message).substr(0, std::strlen(c.message)), c.message) << c.what;
    // A set comes back exactly when the load succeeds.
    EXPECT_EQ(set == nullptr, c.code != HYPHPAT_OK) << c.what;
    // Freed and cleared in each round, so that the next call's result is not mistaken for this
    // one's; after a failed load the pointer is NULL, which hyphpat_free takes.
    hyphpat_free(set);
    set = nullptr;
  }
  // NULL with a size above 0 is refused, for the patterns here and for the exceptions in the next
  // call.
  EXPECT_EQ(hyphpat_load_memory(nullptr, 3, nullptr, 0, &set, message, sizeof message),
            HYPHPAT_ERROR_ARGUMENT);
  EXPECT_EQ(hyphpat_load_memory("a1b", 3, nullptr, 2, &set, message, sizeof message),
            HYPHPAT_ERROR_ARGUMENT);
  EXPECT_STREQ(message, "a NULL argument");
  EXPECT_EQ(hyphpat_load_memory("a1b", 3, nullptr, 0, nullptr, message, sizeof message),
            HYPHPAT_ERROR_ARGUMENT);
  EXPECT_STREQ(message, "a NULL argument");
  // No patterns may come as NULL; a message room of 0 bytes is left as it is.
  std::memset(message, '#', sizeof message);
  EXPECT_EQ(hyphpat_load_memory(nullptr, 0, nullptr, 0, &set, message, 0), HYPHPAT_OK);
  EXPECT_EQ(message[0], '#');
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(hyphpat_pattern_count(set), 0U);
  // A set without patterns is still usable and leaves words as they are.
  EXPECT_EQ(hyphenate(set, "abab", 1, 1), "abab");
  hyphpat_free(set);
}

// More letters than TeX has codes for: a fault of the set as a whole,
// named without a line.
TEST(Api, TooManyLettersIsAFaultOfNoLine) {
  std::string patterns;
  std::uint32_t letters = 0;
  // Counting from 0 to 65533 makes 65,534 different letters, one more than the limit. They run
  // from U+20000 to U+2FFFD, all within the range of four-byte forms.
  for (std::uint32_t point = 0x20000; letters <= 65533; point++, letters++) {
    // Four bytes of UTF-8, each a letter of no case.
    patterns += static_cast<char>(0xF0 | point >> 18);
    patterns += static_cast<char>(0x80 | (point >> 12 & 0x3F));
    patterns += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    patterns += static_cast<char>(0x80 | (point & 0x3F));
    // Each line is one letter and a digit, so no two patterns share their letters and the limit is
    // the only fault.
    patterns += "1\n";
  }
  hyphpat_patterns* set = nullptr;
  char message[256];
  EXPECT_EQ(hyphpat_load_memory(patterns.data(), patterns.size(), nullptr, 0, &set, message,
                                sizeof message),
            HYPHPAT_ERROR_PATTERNS);
  EXPECT_EQ(set, nullptr);
  // The whole message is compared, to show that no line number follows the source's name.
  EXPECT_STREQ(message,
               "patterns: more than 65,533 letters: no code is left for the letters of no pattern");
}

#if !defined(_WIN32)
// Out of memory at each allocation in turn: each call then gives its code
// and message and no set, and leaks nothing; with room enough it loads.
TEST(Api, OutOfMemoryAtEveryStepOfALoad) {
  // The files are written while allocations still work; only the load itself is to run short.
  const std::string patterns = write_file("memory.tex", kPatterns);
  const std::string exceptions = write_file("memory.hyp", "ta-ble\n");
  for (bool from_file : {false, true}) {
    // Starts as the memory error so that the loop below is entered.
    int code = HYPHPAT_ERROR_MEMORY;
    long failing = 0;
    // Lets 0 allocations succeed, then 1, then 2, until a load gets through. The bound of 10000
    // stops the test if the memory error never goes away.
    for (; code == HYPHPAT_ERROR_MEMORY && failing < 10000; failing++) {
      hyphpat_patterns* set = reinterpret_cast<hyphpat_patterns*>(&set);  // must become NULL
      char message[256];
      // Set just before the call, so that the message buffer and the strings above are not
      // counted.
      allocations_left = failing;
      code = from_file ? hyphpat_load_file(patterns.c_str(), exceptions.c_str(), &set, message,
                                           sizeof message)
                       : hyphpat_load_memory(kPatterns, sizeof kPatterns - 1, "ta-ble\n", 7, &set,
                                             message, sizeof message);
      // Reset before any check, as the test framework and the strings compared allocate through
      // the same operator new.
      allocations_left = -1;
      if (code == HYPHPAT_ERROR_MEMORY) {
        EXPECT_EQ(set, nullptr) << failing;
        EXPECT_STREQ(message, "out of memory") << failing;
      } else {
        // Any other error means that a failed allocation was reported under the wrong code, and
        // ends the test.
        ASSERT_EQ(code, HYPHPAT_OK) << failing << ": " << message;
        // One exception comes from the patterns' source and one from the separate list; both are
        // for table and still count as two.
        EXPECT_EQ(hyphpat_exception_count(set), 2U);
        EXPECT_EQ(hyphenate(set, "hyphenation"), "hy-phen-ation");
        hyphpat_free(set);
      }
    }
    // Had the loop stopped at its bound, the code would still be the memory error.
    EXPECT_EQ(code, HYPHPAT_OK) << from_file;
    // The failures reached every part of the load, the first allocation on.
    EXPECT_GT(failing, 3) << from_file;
  }
  std::remove(patterns.c_str());
  std::remove(exceptions.c_str());
}
#endif

TEST(Api, ErrorNamesAndVersion) {
  const int codes[] = {
      HYPHPAT_OK,           HYPHPAT_ERROR_ARGUMENT, HYPHPAT_ERROR_ROOM,     HYPHPAT_ERROR_UTF8,
      HYPHPAT_ERROR_MEMORY, HYPHPAT_ERROR_FILE,     HYPHPAT_ERROR_PATTERNS, HYPHPAT_ERROR_INTERNAL};
  std::vector<std::string> names;
  // Each name is compared with those before it, so two codes that share a name are found.
  for (int code : codes) {
    std::string name = hyphpat_error_name(code);
    EXPECT_NE(name, "unknown error") << code;
    for (const std::string& other : names)
      EXPECT_NE(name, other);
    names.push_back(name);
  }
  // Neither 1 nor -100 is a code, so both get the common fallback rather than NULL.
  EXPECT_STREQ(hyphpat_error_name(1), "unknown error");
  EXPECT_STREQ(hyphpat_error_name(-100), "unknown error");
  EXPECT_STREQ(hyphpat_version(), HYPHPAT_TEST_VERSION);
}

}  // namespace
