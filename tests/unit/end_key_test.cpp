/*
 * Checks how many bytes of a read come before the end key, Ctrl-Z (0x1A), which counts only as the
 * first byte of a line.
 */
#include "platform/end_key.h"

#include <gtest/gtest.h>

#include <string>

using namespace hyphtest;

namespace {

struct EndKeyCase {
  std::string read;
  // Whether the read begins a line. If not, a Ctrl-Z at its front is kept like other bytes: 3 of
  // 3.
  bool at_line_start;
  std::size_t kept;
};

const EndKeyCase kEndKeyCases[] = {
    {"", true, 0},
    {"\x1a\r\n", true, 0},
    {"\x1a", true, 0},
    {"\x1a\r\n", false, 3},  // the rest of a longer line
    {"ab\r\nxy\r\n", true, 8},
    {"ab\r\n\x1azz\r\nxy\r\n", true, 4},
    {"a\x1a\r\n", true, 4},
    {"b\n\x1a", false, 2},
    {"\n\x1a\n", true, 1},
    {"ab", true, 2},  // no line end, no end key
    {"ab\ncd", true, 5},
};

TEST(EndKey, ALineThatBeginsWithCtrlZEndsWhatWasRead) {
  for (const EndKeyCase& c : kEndKeyCases) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.read.data());
    EXPECT_EQ(bytes_before_end_key(bytes, c.read.size(), c.at_line_start), c.kept)
        << testing::PrintToString(c.read) << (c.at_line_start ? " at a line start" : "");
  }
}

}  // namespace
