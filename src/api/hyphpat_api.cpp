// The C library's one boundary: each function of hyphpat.h checks its
// arguments, calls the loader and TeX's rules, and turns what they give
// (problems, exceptions, std::bad_alloc) into a code and a message.  No
// exception leaves a function here, and nothing here is global but
// constant text.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "hyphpat.h"
#include "tex_rules/tex_hyphenate.h"
#include "tex_rules/tex_load.h"
#include "tex_rules/tex_patterns.h"

using namespace tex_rules;

struct hyphpat_patterns {
  TexPatternSet set;
  sources::SourceMinimums header_minimums;
};

namespace {

// The largest minimum the library takes, as hyphpat's options do.
constexpr int kLargestMinimum = 999;
// Words beyond this many bytes are refused: the answer's length must fit
// the return value, a long, which has 32 bits on Windows.
constexpr std::size_t kLongestWord =
    LONG_MAX - std::size_t{HYPHPAT_MOST_LETTERS} * HYPHPAT_LONGEST_MARK - 1;
// The words the usual call's checks take at once: up to a size that one
// comparison with a 32-bit constant tells; longer ones are checked in full.
constexpr std::size_t kQuicklyCheckedWord = kLongestWord < 0x7FFFFFFF ? kLongestWord : 0x7FFFFFFF;

// A word and its minimums, checked.
struct WordArguments {
  std::string_view input;
  TexMinimums minimums;
};

void put_message(char* message, std::size_t message_size, std::string_view text) noexcept;
int load(std::vector<unsigned char>&& bytes, const std::vector<unsigned char>* exception_bytes,
         const char* patterns_name, const char* exceptions_name, hyphpat_patterns** out,
         char* message, std::size_t message_size) noexcept;
int file_error(const char* path, int error, char* message, std::size_t message_size) noexcept;
int check_word(const hyphpat_patterns* patterns, const char* word, std::size_t size, int left,
               int right, WordArguments& arguments) noexcept;

// Whether TeX takes a minimum as it stands: it takes those below 1 as 1
// and those above 63 as 63.
constexpr bool minimum_as_it_stands(int minimum) noexcept {
  return static_cast<unsigned>(minimum) - 1 < unsigned{kTexWordLetters};
}

// The rules' answer is the C call's: their codes are the library's.
static_assert(kTexNoRoom == HYPHPAT_ERROR_ROOM && kTexInvalidUtf8 == HYPHPAT_ERROR_UTF8);

// hyphpat_hyphenate for a call that the quick checks do not pass: checked
// in full, as the other word functions are.
[[gnu::noinline]] long hyphenate_checked(const hyphpat_patterns* patterns, const char* word,
                                         std::size_t size, int left, int right, const char* mark,
                                         char* out, std::size_t out_size) noexcept {
  WordArguments arguments;
  if (int code = check_word(patterns, word, size, left, right, arguments); code != HYPHPAT_OK)
    return code;
  if (mark == nullptr || out == nullptr || mark[0] == 0)
    return HYPHPAT_ERROR_ARGUMENT;
  // A mark is short: its length is checked here rather than by a call.
  std::size_t mark_size = 1;
  while (mark_size <= HYPHPAT_LONGEST_MARK && mark[mark_size] != 0)
    mark_size++;
  if (mark_size > HYPHPAT_LONGEST_MARK)
    return HYPHPAT_ERROR_ARGUMENT;
  return static_cast<long>(tex_hyphenate_into(patterns->set, arguments.input.data(),
                                              arguments.input.size(), arguments.minimums.left,
                                              arguments.minimums.right, mark, out, out_size));
}

}  // namespace

int hyphpat_load_file(const char* patterns_path, const char* exceptions_path,
                      hyphpat_patterns** out, char* message, std::size_t message_size) {
  if (out != nullptr)
    *out = nullptr;
  put_message(message, message_size, "");
  if (patterns_path == nullptr || out == nullptr) {
    put_message(message, message_size, "a NULL argument");
    return HYPHPAT_ERROR_ARGUMENT;
  }
  try {
    std::vector<unsigned char> bytes;
    if (!tex_read_file(patterns_path, bytes))
      return file_error(patterns_path, errno, message, message_size);
    std::vector<unsigned char> exception_bytes;
    if (exceptions_path != nullptr && !tex_read_file(exceptions_path, exception_bytes))
      return file_error(exceptions_path, errno, message, message_size);
    return load(std::move(bytes), exceptions_path != nullptr ? &exception_bytes : nullptr,
                patterns_path, exceptions_path, out, message, message_size);
  } catch (const std::bad_alloc&) {
    put_message(message, message_size, "out of memory");
    return HYPHPAT_ERROR_MEMORY;
  } catch (...) {
    put_message(message, message_size, "internal error");
    return HYPHPAT_ERROR_INTERNAL;
  }
}

int hyphpat_load_memory(const char* patterns, std::size_t patterns_size, const char* exceptions,
                        std::size_t exceptions_size, hyphpat_patterns** out, char* message,
                        std::size_t message_size) {
  if (out != nullptr)
    *out = nullptr;
  put_message(message, message_size, "");
  if ((patterns == nullptr && patterns_size != 0) ||
      (exceptions == nullptr && exceptions_size != 0) || out == nullptr) {
    put_message(message, message_size, "a NULL argument");
    return HYPHPAT_ERROR_ARGUMENT;
  }
  try {
    const auto* from = reinterpret_cast<const unsigned char*>(patterns);
    std::vector<unsigned char> bytes(from, from + patterns_size);
    std::vector<unsigned char> exception_bytes;
    if (exceptions != nullptr) {
      const auto* list = reinterpret_cast<const unsigned char*>(exceptions);
      exception_bytes.assign(list, list + exceptions_size);
    }
    return load(std::move(bytes), exceptions != nullptr ? &exception_bytes : nullptr, "patterns",
                "exceptions", out, message, message_size);
  } catch (const std::bad_alloc&) {
    put_message(message, message_size, "out of memory");
    return HYPHPAT_ERROR_MEMORY;
  } catch (...) {
    put_message(message, message_size, "internal error");
    return HYPHPAT_ERROR_INTERNAL;
  }
}

void hyphpat_free(hyphpat_patterns* patterns) {
  delete patterns;
}

long hyphpat_hyphenate(const hyphpat_patterns* patterns, const char* word, std::size_t size,
                       int left, int right, const char* mark, char* out, std::size_t out_size) {
  // The usual call is checked at once: a word, a mark of one byte and
  // minimums that TeX takes as they stand; it goes on to TeX's rules as it
  // came.  Any other is checked in full.
  if (out == nullptr || patterns == nullptr || word == nullptr || mark == nullptr || mark[0] == 0 ||
      mark[1] != 0 || size > kQuicklyCheckedWord || !minimum_as_it_stands(left) ||
      !minimum_as_it_stands(right)) [[unlikely]]
    return hyphenate_checked(patterns, word, size, left, right, mark, out, out_size);
  // The answer's size fits a long, as the word's does.
  return static_cast<long>(
      tex_hyphenate_into(patterns->set, word, size, left, right, mark, out, out_size));
}

int hyphpat_positions(const hyphpat_patterns* patterns, const char* word, std::size_t size,
                      int left, int right, std::size_t* positions, std::size_t positions_size) {
  WordArguments arguments;
  if (int code = check_word(patterns, word, size, left, right, arguments); code != HYPHPAT_OK)
    return code;
  if (positions == nullptr && positions_size != 0)
    return HYPHPAT_ERROR_ARGUMENT;
  TexHyphens hyphens;
  tex_hyphenate(patterns->set, arguments.input, arguments.minimums, hyphens);
  if (hyphens.status == TexWordStatus::invalid_utf8)
    return HYPHPAT_ERROR_UTF8;
  if (static_cast<std::size_t>(hyphens.count) > positions_size)
    return HYPHPAT_ERROR_ROOM;
  // The input is valid UTF-8: its characters are its bytes but for
  // continuation bytes.
  std::size_t characters = 0;
  std::size_t at = 0;
  for (int h = 0; h < hyphens.count; h++) {
    for (; at < hyphens.offsets[h]; at++)
      characters += (static_cast<unsigned char>(word[at]) & 0xC0) != 0x80 ? 1 : 0;
    positions[h] = characters;
  }
  return hyphens.count;
}

long hyphpat_trace(const hyphpat_patterns* patterns, const char* word, std::size_t size,
                   int* letters, unsigned char* values, std::size_t values_size,
                   hyphpat_trace_item* items, std::size_t items_size) {
  WordArguments arguments;
  if (int code = check_word(patterns, word, size, 2, 3, arguments); code != HYPHPAT_OK)
    return code;
  if (letters == nullptr || (values == nullptr && values_size != 0) ||
      (items == nullptr && items_size != 0))
    return HYPHPAT_ERROR_ARGUMENT;
  TexTrace trace_storage;
  TexTrace* trace = &trace_storage;
  tex_trace(patterns->set, arguments.input, arguments.minimums, *trace);
  *letters = trace->letters;
  if (trace->status == TexWordStatus::invalid_utf8)
    return HYPHPAT_ERROR_UTF8;
  for (std::size_t j = 0; j <= static_cast<std::size_t>(trace->letters) && j < values_size; j++)
    values[j] = trace->values[j];
  if (trace->exception >= 0) {
    if (items_size > 0) {
      TexSourceText text =
          tex_exception_text(patterns->set, static_cast<std::uint32_t>(trace->exception));
      items[0] = {text.text.data(), text.text.size(), text.line, 1, 0};
    }
    return 1;
  }
  for (std::size_t o = 0; o < trace->occurrence_count && o < items_size; o++) {
    const TexOccurrence& occurrence = trace->occurrences[o];
    TexSourceText text = tex_pattern_text(patterns->set, occurrence.pattern);
    items[o] = {text.text.data(), text.text.size(), text.line, 0, occurrence.start};
  }
  return static_cast<long>(trace->occurrence_count);
}

int hyphpat_header_minimums(const hyphpat_patterns* patterns, int* left, int* right) {
  if (patterns == nullptr || left == nullptr || right == nullptr)
    return HYPHPAT_ERROR_ARGUMENT;
  // As hyphpat takes them: those for typesetting, else those the patterns
  // were made with; plain TeX's for any the header does not state.
  const sources::HeaderMinimums& typesetting = patterns->header_minimums.typesetting;
  const sources::HeaderMinimums& taken = typesetting.left != 0 || typesetting.right != 0
                                             ? typesetting
                                             : patterns->header_minimums.generation;
  const TexMinimums plain;
  *left = taken.left != 0 ? taken.left : plain.left;
  *right = taken.right != 0 ? taken.right : plain.right;
  return taken.left != 0 || taken.right != 0 ? 1 : 0;
}

std::size_t hyphpat_pattern_count(const hyphpat_patterns* patterns) {
  return patterns == nullptr ? 0 : tex_pattern_count(patterns->set);
}

std::size_t hyphpat_exception_count(const hyphpat_patterns* patterns) {
  return patterns == nullptr ? 0 : tex_exception_count(patterns->set);
}

const char* hyphpat_error_name(int code) {
  switch (code) {
    case HYPHPAT_OK:
      return "success";
    case HYPHPAT_ERROR_ARGUMENT:
      return "a NULL argument or a value out of range";
    case HYPHPAT_ERROR_ROOM:
      return "the room given is too small";
    case HYPHPAT_ERROR_UTF8:
      return "not valid UTF-8";
    case HYPHPAT_ERROR_MEMORY:
      return "out of memory";
    case HYPHPAT_ERROR_FILE:
      return "a file cannot be read";
    case HYPHPAT_ERROR_PATTERNS:
      return "TeX would refuse the patterns";
    case HYPHPAT_ERROR_INTERNAL:
      return "internal error";
    default:
      return "unknown error";
  }
}

const char* hyphpat_version(void) {
  return HYPHTEST_VERSION;
}

namespace {

// Copies text into message, cut to message_size bytes with the NUL.
void put_message(char* message, std::size_t message_size, std::string_view text) noexcept {
  if (message == nullptr || message_size == 0)
    return;
  std::size_t length = text.size() < message_size - 1 ? text.size() : message_size - 1;
  std::memcpy(message, text.data(), length);
  message[length] = 0;
}

// Loads a new set from the bytes of a pattern source and an exceptions
// list; the message names the first problem as FILE:LINE: what.
int load(std::vector<unsigned char>&& bytes, const std::vector<unsigned char>* exception_bytes,
         const char* patterns_name, const char* exceptions_name, hyphpat_patterns** out,
         char* message, std::size_t message_size) noexcept {
  try {
    auto patterns = std::make_unique<hyphpat_patterns>();
    std::string_view exceptions;
    if (exception_bytes != nullptr) {
      exceptions = std::string_view(reinterpret_cast<const char*>(exception_bytes->data()),
                                    exception_bytes->size());
    }
    TexLoaded loaded;
    if (!tex_load_sources(patterns->set, std::move(bytes),
                          exception_bytes != nullptr ? &exceptions : nullptr, TexLoadOptions{},
                          loaded)) {
      // The first error names the fault: the loader gives one with every
      // refusal, so "refused" is but a fallback.
      std::string text = std::string(patterns_name) + ": refused";
      std::size_t errors = 0;
      for (const TexLoadProblem& problem : loaded.problems) {
        if (!problem.is_error || errors++ != 0)
          continue;
        text = problem.file == TexLoadFile::exceptions ? exceptions_name : patterns_name;
        if (problem.line != 0)
          text.append(":").append(std::to_string(problem.line));
        text.append(": ").append(problem.message);
      }
      if (errors > 1)
        text.append(" (and ").append(std::to_string(errors - 1)).append(" more)");
      put_message(message, message_size, text);
      return HYPHPAT_ERROR_PATTERNS;
    }
    patterns->header_minimums = loaded.header_minimums;
    *out = patterns.release();
    return HYPHPAT_OK;
  } catch (const std::bad_alloc&) {
    put_message(message, message_size, "out of memory");
    return HYPHPAT_ERROR_MEMORY;
  } catch (const std::length_error&) {
    put_message(message, message_size, "out of memory");
    return HYPHPAT_ERROR_MEMORY;
  } catch (...) {
    put_message(message, message_size, "internal error");
    return HYPHPAT_ERROR_INTERNAL;
  }
}

// Says that a file cannot be read, and why.
int file_error(const char* path, int error, char* message, std::size_t message_size) noexcept {
  try {
    put_message(message, message_size,
                std::string(path) + ": cannot be read: " + std::generic_category().message(error));
  } catch (...) {
    put_message(message, message_size, "cannot be read");
  }
  return HYPHPAT_ERROR_FILE;
}

// Checks the arguments that every word function takes.
int check_word(const hyphpat_patterns* patterns, const char* word, std::size_t size, int left,
               int right, WordArguments& arguments) noexcept {
  if (patterns == nullptr || (word == nullptr && size != 0) || left < 0 || left > kLargestMinimum ||
      right < 0 || right > kLargestMinimum || size > kLongestWord)
    return HYPHPAT_ERROR_ARGUMENT;
  // An empty word may come as NULL; the rules copy from where it lies.
  static constexpr char kNoWord[] = "";
  arguments.input = size == 0 ? std::string_view(kNoWord) : std::string_view(word, size);
  arguments.minimums = tex_minimums(left, right);
  return HYPHPAT_OK;
}

}  // namespace
