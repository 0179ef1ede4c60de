// The pattern file: its built-in name and its loading into PatternText.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace hyphtest {

// Room for the pattern text, in bytes.
constexpr std::uint16_t kPatternTextRoom = 32002;

// The loaded pattern file, then two guard bytes.  Every byte behind the
// loaded text stays zero, and a zero byte ends a line wherever the text is
// scanned, so a scan that starts inside the text stops inside the table.
struct PatternText {
  unsigned char bytes[kPatternTextRoom + 2];
};

// Returns the position of the first line end at or after at: a byte of 0x0A
// or below, LF or one of the zero bytes behind the text.
inline std::uint16_t find_line_end(const PatternText& text, std::uint16_t at) {
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time while they lie in the table.  Taking 0x0B from
    // each byte borrows exactly at the bytes below it; a borrow can reach
    // higher bytes only, so the lowest byte flagged is the first line end.
    constexpr std::uint64_t kOnes = 0x0101010101010101U;
    constexpr std::uint64_t kHighBits = 0x8080808080808080U;
    while (at + sizeof(std::uint64_t) <= sizeof text.bytes) {
      std::uint64_t bytes;
      std::memcpy(&bytes, text.bytes + at, sizeof bytes);
      std::uint64_t ends = (bytes - kOnes * 0x0B) & ~bytes & kHighBits;
      if (ends != 0)
        return static_cast<std::uint16_t>(at + std::countr_zero(ends) / 8);
      at += sizeof bytes;
    }
  }
  while (text.bytes[at] > 0x0A)
    at++;
  return at;
}

// The file name as handed to the system, zero-terminated.
struct FileNameBuffer {
  char bytes[32];
};

// The pattern file of the current folder.
inline constexpr char kPatternFileName[] = "txhyphen.dat";

// Copies name into buffer in the system's form: letters in upper case, and
// ".ARY" added when the name has no extension; false when it does not fit.
bool normalise_file_name(const char* name, FileNameBuffer& buffer);

// Reads the first kPatternTextRoom bytes of the pattern file into text, with
// zero bytes behind them; returns the number of bytes read, or nothing when
// the file cannot be opened or read.
std::optional<std::uint16_t> load_pattern_file(FileNameBuffer& buffer, PatternText& text);

}  // namespace hyphtest
