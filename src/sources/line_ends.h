// Where lines end, the same for every reader of lines: a LF, a CR LF and a
// CR that no LF follows each end one, as TeX, patgen and editors take them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sources {

// The first LF or CR from at on, where the line holding at ends; end when
// there is none.  Eight bytes are looked at together.
inline const unsigned char* find_line_end(const unsigned char* at, const unsigned char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kLow7 = kOnes * 0x7F;
    // 0x80 in each byte of bytes that is zero, in no other.
    auto zero_bytes = [](std::uint64_t bytes) {
      return ~(((bytes & kLow7) + kLow7) | bytes | kLow7);
    };
    while (end - at >= 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, at, sizeof eight);
      std::uint64_t found = zero_bytes(eight ^ (kOnes * '\n')) | zero_bytes(eight ^ (kOnes * '\r'));
      if (found != 0)
        return at + std::countr_zero(found) / 8;
      at += 8;
    }
  }
  while (at != end && *at != '\n' && *at != '\r')
    at++;
  return at;
}

// The bytes of the line end at line_end (a LF or CR that find_line_end
// found): 2 for a CR LF, else 1.
inline std::size_t line_end_length(const unsigned char* line_end, const unsigned char* end) {
  return *line_end == '\r' && end - line_end >= 2 && line_end[1] == '\n' ? 2 : 1;
}

// Tells whether the byte at at ends a line: a LF, or a CR not followed by
// LF (a CR LF's line end is counted at its LF).
inline bool ends_line(std::string_view bytes, std::size_t at) {
  return bytes[at] == '\n' ||
         (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n'));
}

// Cuts bytes into lines: gives the line from at on, without its line end,
// and moves at past that end; a last line without an end counts.  False at
// the end of the bytes.
inline bool next_line_of(std::string_view bytes, std::size_t& at, std::string_view& line) {
  if (at >= bytes.size())
    return false;
  const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* stop = start + bytes.size();
  const unsigned char* line_end = find_line_end(start + at, stop);
  line = bytes.substr(at, static_cast<std::size_t>(line_end - start) - at);
  at = static_cast<std::size_t>(line_end - start);
  if (line_end != stop)
    at += line_end_length(line_end, stop);
  return true;
}

}  // namespace sources
