// Loading a pattern set from its sources: a pattern source (a TeX file with
// \patterns and \hyphenation, or a list) and perhaps an exceptions list,
// cut into items by the source reader and added to the set as TeX's rules
// take them, then finished.  Every front end loads its sets this way: the
// C library, hyphpat's commands, the tests and the fuzzers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sources/pattern_source.h"
#include "tex_rules/tex_patterns.h"

namespace tex_rules {

// Which of the two sources a problem is in.
enum class TexLoadFile : std::uint8_t { patterns, exceptions };

// A fault of a source: the reader's (of its TeX layout, an error or a
// warning) or one TeX's rules refuse (always an error).
struct TexLoadProblem {
  TexLoadFile file;
  std::uint32_t line;  // 0: about the file as a whole
  bool is_error;
  std::string message;
  std::string_view item;  // the item refused, with keep_items; else empty
};

// How to load.
struct TexLoadOptions {
  // Cut a list into its items too (they are kept in TexLoaded), and name
  // the item of each refusal.  Otherwise a list goes to the set whole,
  // which is faster.
  bool keep_items = false;
};

// What loading found besides the set.
struct TexLoaded {
  sources::SourceLayout layout = sources::SourceLayout::list;
  // The items of the pattern source (those of a list only with keep_items)
  // and of the exceptions list; views into the bytes loaded.
  sources::PatternSource patterns;
  sources::PatternSource exceptions;
  // How many of the set's exceptions come from the pattern source: they
  // are the first ones.
  std::size_t source_exceptions = 0;
  // The minimums that the source's header states as hyph-utf8's do; 0 for
  // those it does not state.
  sources::SourceMinimums header_minimums;
  // The reader's faults first (reader_problems of them), then the
  // refusals of TeX's rules, each group in the order met.
  std::vector<TexLoadProblem> problems;
  std::size_t reader_problems = 0;
};

// Loads set (new, empty) from the bytes of a pattern source and, when
// exception_bytes is not null, of an exceptions list (one exception a line
// or separated by white space, "%" comments), and finishes it.  The set
// takes the source's bytes, which the pattern items stay views into;
// exception_bytes must outlive loaded's items.  Returns false, with the
// problems in loaded, when the reader finds an error or TeX's rules refuse
// anything; the set is then unfinished and hyphenates nothing.  May throw
// std::bad_alloc.
bool tex_load_sources(TexPatternSet& set, std::vector<unsigned char>&& source_bytes,
                      const std::string_view* exception_bytes, const TexLoadOptions& options,
                      TexLoaded& loaded);

// Reads the whole file at path (UTF-8) into bytes; false when it cannot be opened
// or read (errno then says why).
bool tex_read_file(const char* path, std::vector<unsigned char>& bytes);

}  // namespace tex_rules
