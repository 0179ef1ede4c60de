// Loading a pattern set from a pattern source and an exceptions list.
#include "tex_rules/tex_load.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <utility>

namespace {

void add_items(TexPatternSet& set, const std::vector<SourceItem>& items, bool exceptions,
               std::vector<std::string_view>* refused_items);
void take_refusals(const TexPatternSet& set, const std::vector<std::string_view>& refused_items,
                   std::size_t from, std::size_t to, TexLoadFile file, TexLoaded& loaded);
std::string_view trimmed(std::string_view text);
bool read_minimum(std::string_view text, int& minimum);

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
  loaded.has_header_minimums = tex_header_minimums(text, loaded.header_minimums);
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
  const std::size_t from_source = set.problems.size();
  loaded.source_exceptions = set.exceptions.size();
  if (exception_bytes != nullptr) {
    read_exception_list(*exception_bytes, loaded.exceptions);
    add_items(set, loaded.exceptions.exceptions, true, naming);
  }
  const std::size_t from_list = set.problems.size();
  fine = tex_finish_patterns(set) && fine;
  refused_items.resize(set.problems.size());
  take_refusals(set, refused_items, 0, from_source, TexLoadFile::patterns, loaded);
  take_refusals(set, refused_items, from_source, from_list, TexLoadFile::exceptions, loaded);
  // What finishing finds (the same letters twice) is the pattern source's.
  take_refusals(set, refused_items, from_list, set.problems.size(), TexLoadFile::patterns, loaded);
  return fine;
}

bool tex_header_minimums(std::string_view bytes, TexMinimums& minimums) {
  enum class Section : std::uint8_t { outside, direct, typesetting, other };
  Section section = Section::outside;
  std::size_t block_indent = 0;
  std::size_t section_indent = 0;
  int left = 0;
  int right = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos)
      end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    if (trimmed(line).empty())
      continue;
    if (line[0] != '%')
      break;  // the header ends at the first line that is no comment
    line.remove_prefix(1);
    std::size_t indent = line.find_first_not_of(' ');
    std::string_view key = trimmed(line);
    if (key == "hyphenmins:") {
      section = Section::direct;
      block_indent = indent;
      continue;
    }
    if (section == Section::outside)
      continue;
    if (indent <= block_indent) {
      section = Section::outside;
      continue;
    }
    if (section != Section::direct && indent <= section_indent)
      section = Section::direct;
    if (key.ends_with(':')) {
      section = key == "typesetting:" ? Section::typesetting : Section::other;
      section_indent = indent;
    } else if (section != Section::other && key.starts_with("left:")) {
      if (!read_minimum(key.substr(5), left))
        return false;
    } else if (section != Section::other && key.starts_with("right:")) {
      if (!read_minimum(key.substr(6), right))
        return false;
    }
  }
  if (left == 0 || right == 0)
    return false;
  minimums = TexMinimums{left, right};
  return true;
}

bool tex_read_file(const char* path, std::vector<unsigned char>& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr)
    return false;
  constexpr std::size_t kChunk = 1 << 16;
  std::size_t got = 0;
  do {
    bytes.resize(bytes.size() + kChunk);
    got = std::fread(bytes.data() + bytes.size() - kChunk, 1, kChunk, file);
    bytes.resize(bytes.size() - kChunk + got);
  } while (got == kChunk);
  bool failed = std::ferror(file) != 0;
  int error = errno;
  std::fclose(file);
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
      refused_items->resize(set.problems.size() - 1);
      refused_items->push_back(item.text);
    }
  }
}

// Hands the set's problems from one to another to loaded, as the file's.
void take_refusals(const TexPatternSet& set, const std::vector<std::string_view>& refused_items,
                   std::size_t from, std::size_t to, TexLoadFile file, TexLoaded& loaded) {
  for (std::size_t i = from; i < to; i++) {
    loaded.problems.push_back(
        {file, set.problems[i].line, true, set.problems[i].message, refused_items[i]});
  }
}

// The text without the spaces and tabs around it, and a CR at its end.
std::string_view trimmed(std::string_view text) {
  std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos)
    return {};
  std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// Reads a minimum of the header, 1 to 63, spaces around it.
bool read_minimum(std::string_view text, int& minimum) {
  text = trimmed(text);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minimum);
  return error == std::errc() && end == text.data() + text.size() && minimum >= 1 &&
         minimum <= kTexWordLetters;
}

}  // namespace
