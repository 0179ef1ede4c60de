// Loading the pattern file.
#include "patterns/pattern_file.h"

#include <cstddef>
#include <cstring>

#include "platform/platform.h"

namespace hyphtest {

namespace {

constexpr char kDefaultExtension[] = ".ARY";

}  // namespace

std::optional<std::uint16_t> load_pattern_file(FileNameBuffer& buffer, PatternText& text) {
  if (!normalise_file_name(kPatternFileName, buffer))
    return std::nullopt;
  int handle = platform_open_for_reading(buffer.bytes);
  if (handle < 0)
    return std::nullopt;
  long length = platform_read_file(handle, text.bytes, kPatternTextRoom);
  platform_close(handle);
  if (length < 0)
    return std::nullopt;
  // Scans rely on zero bytes behind the text; a shorter file than the last
  // one read must not leave that one's bytes there.
  std::memset(text.bytes + length, 0, kPatternTextRoom - static_cast<std::size_t>(length));
  return static_cast<std::uint16_t>(length);
}

bool normalise_file_name(const char* name, FileNameBuffer& buffer) {
  constexpr std::size_t room = sizeof buffer.bytes;
  std::size_t at = 0;
  bool has_dot = false;
  unsigned char before = 0;
  for (;; at++) {
    if (at >= room)
      return false;
    auto c = static_cast<unsigned char>(name[at]);
    // A letter behind an upper-half byte is the second byte of a double-byte
    // character and keeps its case.
    if (c >= 'a' && c <= 'z' && before < 0x80)
      c = static_cast<unsigned char>(c & ~0x20);
    if (c == '.')
      has_dot = true;
    buffer.bytes[at] = static_cast<char>(c);
    if (c == 0)
      break;
    before = c;
  }
  if (has_dot)
    return true;
  if (at + sizeof kDefaultExtension > room)
    return false;
  for (std::size_t i = 0; i < sizeof kDefaultExtension; i++)
    buffer.bytes[at + i] = kDefaultExtension[i];
  return true;
}

}  // namespace hyphtest
