#include "platform/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hyphtest;

namespace {

// Converts bytes to UTF-16 in pieces of the given size, then ends the text.
std::u16string decode_in_pieces(const std::string& text, std::size_t piece) {
  Utf8Decoder decoder{};
  std::u16string units;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = 0; at < text.size(); at += piece) {
    std::size_t take = text.size() - at < piece ? text.size() - at : piece;
    std::vector<char16_t> into(utf16_room(take));
    units.append(into.data(), utf8_to_utf16(decoder, bytes + at, take, into.data()));
  }
  char16_t last[1];
  units.append(last, finish_utf8(decoder, last));
  return units;
}

// Converts UTF-16 to bytes in pieces of the given size, then ends the text.
std::string encode_in_pieces(const std::u16string& units, std::size_t piece) {
  Utf16Encoder encoder{};
  std::string text;
  for (std::size_t at = 0; at < units.size(); at += piece) {
    std::size_t take = units.size() - at < piece ? units.size() - at : piece;
    std::vector<unsigned char> into(utf8_room(take));
    std::size_t made = utf16_to_utf8(encoder, units.data() + at, take, into.data());
    text.append(reinterpret_cast<const char*>(into.data()), made);
  }
  unsigned char last[3];
  text.append(reinterpret_cast<const char*>(last), finish_utf16(encoder, last));
  return text;
}

struct TextCase {
  std::string utf8;
  std::u16string utf16;
};

// UTF-8 written and what the console is given; every piece size must give
// the same.
const TextCase kWrittenCases[] = {
    {"", u""},
    {"ab\n", u"ab\n"},
    {"B\xc3\xa4ren\n", u"B\u00e4ren\n"},
    {"\xd0\x91\xd1\x8a\xd0\xbb", u"\u0411\u044a\u043b"},
    {"\xe2\x80\x99", u"\u2019"},
    {"\xef\xbf\xbf", u"\uffff"},
    {"\xf0\x9f\x98\x80!", u"\U0001F600!"},
    {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
    {"\xe4r", u"\ufffdr"},                              // a Latin-1 byte
    {"\xc3", u"\ufffd"},                                // cut off by the end
    {"\xe2\x80", u"\ufffd"},                            // a longer one cut off by the end
    {"\xe2\x80z", u"\ufffdz"},                          // broken off: one U+FFFD
    {"\xc3\xc3\xa4", u"\ufffd\u00e4"},                  // broken off by a new lead byte
    {"\x80\xbf", u"\ufffd\ufffd"},                      // continuation bytes alone
    {"\xc0\xaf", u"\ufffd\ufffd"},                      // a shorter form's lead bytes
    {"\xe0\x80\xaf", u"\ufffd\ufffd\ufffd"},            // a shorter form
    {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},            // a surrogate
    {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // beyond U+10FFFF
    {"\xf5\xff\xfe", u"\ufffd\ufffd\ufffd"},
};

TEST(ConsoleText, Utf8WrittenReachesTheConsoleAsUtf16InAnyPieces) {
  for (const TextCase& c : kWrittenCases) {
    for (std::size_t piece = 1; piece <= 5; piece++)
      EXPECT_EQ(decode_in_pieces(c.utf8, piece), c.utf16)
          << testing::PrintToString(c.utf8) << " in pieces of " << piece;
  }
}

// UTF-16 typed and what the program is handed.
const TextCase kTypedCases[] = {
    {"", u""},
    {"Stra\xc3\x9f"
     "e\r\n",
     u"Stra\u00dfe\r\n"},
    {"\x1a\r\n", u"\x1a\r\n"},
    {"\xe2\x80\x99\xef\xbf\xbf", u"\u2019\uffff"},
    {"x\xf0\x9f\x98\x80y", u"x\U0001F600y"},
    {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
    {"\xef\xbf\xbd", u"\xd83d"},    // a high half at the end
    {"\xef\xbf\xbdz", u"\xd83dz"},  // a high half alone
    {"\xef\xbf\xbd\xf0\x9f\x98\x80", u"\xd83d\xd83d\xde00"},
    {"\xef\xbf\xbd"
     "a",
     u"\xde00"
     "a"},  // a low half alone
};

TEST(ConsoleText, Utf16TypedIsHandedOutAsUtf8InAnyPieces) {
  for (const TextCase& c : kTypedCases) {
    for (std::size_t piece = 1; piece <= 3; piece++)
      EXPECT_EQ(encode_in_pieces(c.utf16, piece), c.utf8)
          << testing::PrintToString(c.utf8) << " in pieces of " << piece;
  }
}

TEST(ConsoleText, TheRoomGivenHoldsTheLongestOutcome) {
  // High halves each followed by a unit that is no low half make the most
  // bytes: six of each pair.
  std::u16string lone(64, u'\xd800');
  for (std::size_t at = 1; at < lone.size(); at += 2)
    lone[at] = u'\u20ac';
  Utf16Encoder encoder{};
  std::vector<unsigned char> bytes(utf8_room(lone.size()));
  EXPECT_EQ(utf16_to_utf8(encoder, lone.data(), lone.size(), bytes.data()), 32 * 6U);
  EXPECT_EQ(finish_utf16(encoder, bytes.data()), 0U);
  encoder.high = u'\xd800';
  EXPECT_EQ(utf16_to_utf8(encoder, lone.data() + 1, 1, bytes.data()), utf8_room(1));

  // A character begun in the piece before and broken off by this one's
  // single byte makes two units of it.
  Utf8Decoder decoder{};
  char16_t units[utf16_room(1)];
  const unsigned char lead = 0xC3;
  const unsigned char letter = 'z';
  EXPECT_EQ(utf8_to_utf16(decoder, &lead, 1, units), 0U);
  EXPECT_EQ(utf8_to_utf16(decoder, &letter, 1, units), utf16_room(1));
  EXPECT_EQ(units[0], u'\ufffd');
  EXPECT_EQ(units[1], u'z');
}

}  // namespace
