// The pattern file: its built-in name and its loading into PatternText.
#pragma once

#include <cstdint>
#include <optional>

// Room for the pattern text, in bytes.
constexpr std::uint16_t kPatternTextRoom = 32002;

// The loaded pattern file, then two guard bytes.  Every byte behind the
// loaded text stays zero, and a zero byte ends a line wherever the text is
// scanned, so a scan that starts inside the text stops inside the table.
struct PatternText {
  unsigned char bytes[kPatternTextRoom + 2];
};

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
