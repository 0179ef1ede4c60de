// The end-of-input key of a console that hands it over as a byte: Ctrl-Z,
// typed first on a line, as Windows console programs take it.
#pragma once

#include <cstddef>
#include <cstring>

namespace hyphtest {

constexpr unsigned char kConsoleEndKey = 0x1A;

// Returns how many of the count bytes read come before the first line that
// begins with the end key, or count when no line does; at_line_start tells
// whether the first byte begins a line.
inline std::size_t bytes_before_end_key(const unsigned char* bytes, std::size_t count,
                                        bool at_line_start) {
  std::size_t at = 0;
  bool line_start = at_line_start;
  while (at < count) {
    if (line_start && bytes[at] == kConsoleEndKey)
      return at;
    const void* line_feed = std::memchr(bytes + at, '\n', count - at);
    if (line_feed == nullptr)
      break;
    at = static_cast<std::size_t>(static_cast<const unsigned char*>(line_feed) - bytes) + 1;
    line_start = true;
  }
  return count;
}

}  // namespace hyphtest
