// Loading a pattern set from a pattern source and an exceptions list.
#include "tex_rules/tex_load.h"

#include <cerrno>
#include <cstdio>
#include <utility>
#if defined(_WIN32)
#include <windows.h>
#endif

using namespace sources;

namespace tex_rules {

namespace {

void add_items(TexPatternSet& set, const std::vector<SourceItem>& items, bool exceptions,
               std::vector<std::string_view>* refused_items);
void take_refusals(const TexPatternSet& set, const std::vector<std::string_view>& refused_items,
                   std::size_t from, std::size_t to, TexLoadFile file, TexLoaded& loaded);

std::FILE* open_for_reading(const char* path);

}  // namespace

bool tex_load_sources(TexPatternSet& set, std::vector<unsigned char>&& source_bytes,
                      const std::string_view* exception_bytes, const TexLoadOptions& options,
                      TexLoaded& loaded) {
  loaded = TexLoaded{};
  // The view stays on the bytes as the set takes them.
  const std::string_view text(reinterpret_cast<const char*>(source_bytes.data()),
                              source_bytes.size());
  tex_adopt_source(set, std::move(source_bytes));
  loaded.layout = source_layout(text);
  loaded.header_minimums = sources::header_minimums(sources::header_comments(text));
  bool fine = true;
  // The item of each of the set's problems, where they are named.
  std::vector<std::string_view> refused_items;
  std::vector<std::string_view>* naming = options.keep_items ? &refused_items : nullptr;
  // A list is handed to the set whole, which cuts it into patterns as it
  // reads them; only a TeX source is cut here, or a list whose items are
  // wanted.
  if (loaded.layout == SourceLayout::tex || options.keep_items) {
    read_pattern_source(text, loaded.patterns);
    for (const SourceDiagnostic& fault : loaded.patterns.diagnostics) {
      loaded.problems.push_back(
          {TexLoadFile::patterns, fault.line, fault.is_error, fault.message, {}});
      fine = fine && !fault.is_error;
    }
    tex_expect_patterns(set, loaded.patterns.patterns.size(), items_span(loaded.patterns.patterns));
    add_items(set, loaded.patterns.patterns, false, naming);
  } else {
    tex_add_pattern_list(set, text);
  }
  add_items(set, loaded.patterns.exceptions, true, naming);
  loaded.reader_problems = loaded.problems.size();
  const std::size_t from_source = tex_problems(set).size();
  loaded.source_exceptions = tex_exception_count(set);
  if (exception_bytes != nullptr) {
    read_exception_list(*exception_bytes, loaded.exceptions);
    add_items(set, loaded.exceptions.exceptions, true, naming);
  }
  const std::size_t from_list = tex_problems(set).size();
  fine = tex_finish_patterns(set) && fine;
  refused_items.resize(tex_problems(set).size());
  take_refusals(set, refused_items, 0, from_source, TexLoadFile::patterns, loaded);
  take_refusals(set, refused_items, from_source, from_list, TexLoadFile::exceptions, loaded);
  // What finishing finds (the same letters twice) is the pattern source's.
  take_refusals(set, refused_items, from_list, tex_problems(set).size(), TexLoadFile::patterns,
                loaded);
  return fine;
}

bool tex_read_file(const char* path, std::vector<unsigned char>& bytes) {
  bytes.clear();
  std::FILE* file = open_for_reading(path);
  if (file == nullptr)
    return false;
  // A file's size is known at once: it is read in one piece, once its
  // first byte shows that it can be read at all (a folder opens, but its
  // size is no size).  What lies beyond (a file that grew, a pipe) is read
  // a piece at a time.
  std::size_t size = 0;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long end = std::ftell(file);
    size = end > 0 ? static_cast<std::size_t>(end) : 0;
  }
  std::clearerr(file);
  if (std::fseek(file, 0, SEEK_SET) != 0)
    size = 0;  // not a file that seeks (a pipe): read from where it stands
  int first = std::fgetc(file);
  if (first != EOF) {
    bytes.resize(size > 0 ? size : 1);
    bytes[0] = static_cast<unsigned char>(first);
    std::size_t got = 1 + std::fread(bytes.data() + 1, 1, bytes.size() - 1, file);
    bytes.resize(got);
    constexpr std::size_t kPiece = 1 << 16;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
      bytes.push_back(static_cast<unsigned char>(c));
      std::size_t had = bytes.size();
      bytes.resize(had + kPiece);
      got = std::fread(bytes.data() + had, 1, kPiece, file);
      bytes.resize(had + got);
    }
  }
  bool failed = std::ferror(file) != 0;
  int error = errno;
  failed = std::fclose(file) != 0 || failed;
  if (failed) {
    errno = error;
    bytes.clear();
    return false;
  }
  return true;
}

namespace {

// Adds the items to the set as patterns or exceptions; the item of each
// problem they give goes into refused_items where it is not null.
void add_items(TexPatternSet& set, const std::vector<SourceItem>& items, bool exceptions,
               std::vector<std::string_view>* refused_items) {
  for (const SourceItem& item : items) {
    bool added = exceptions ? tex_add_exception(set, item.text, item.line)
                            : tex_add_pattern(set, item.text, item.line);
    if (!added && refused_items != nullptr) {
      refused_items->resize(tex_problems(set).size() - 1);
      refused_items->push_back(item.text);
    }
  }
}

// Hands the set's problems from one to another to loaded, as the file's.
void take_refusals(const TexPatternSet& set, const std::vector<std::string_view>& refused_items,
                   std::size_t from, std::size_t to, TexLoadFile file, TexLoaded& loaded) {
  for (std::size_t i = from; i < to; i++) {
    loaded.problems.push_back(
        {file, tex_problems(set)[i].line, true, tex_problems(set)[i].message, refused_items[i]});
  }
}

// Opens a file named in UTF-8, on Windows too, whose narrow names are in
// the code page of the system.
std::FILE* open_for_reading(const char* path) {
#if defined(_WIN32)
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
  if (length == 0) {
    errno = ENOENT;
    return nullptr;
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), length);
  return _wfopen(wide.c_str(), L"rb");
#else
  return std::fopen(path, "rb");
#endif
}

}  // namespace

}  // namespace tex_rules
