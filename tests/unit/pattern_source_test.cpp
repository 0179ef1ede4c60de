// The reader of TeX pattern sources and lists, on small sources.
#include "sources/pattern_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace sources;

namespace {

// Items as "text@line", for comparing in one go.
std::vector<std::string> shown(const std::vector<SourceItem>& items) {
  std::vector<std::string> out;
  for (const SourceItem& item : items)
    out.push_back(std::string(item.text) + "@" + std::to_string(item.line));
  return out;
}

// A diagnostic becomes "3 error: ..." or "3 warning: ...", so its line, its weight and its wording
// are all compared as one string.
std::vector<std::string> shown(const std::vector<SourceDiagnostic>& diagnostics) {
  std::vector<std::string> out;
  for (const SourceDiagnostic& d : diagnostics)
    out.push_back(std::to_string(d.line) + (d.is_error ? " error: " : " warning: ") + d.message);
  return out;
}

// One source and all that reading it must give. Items are written as shown() writes them,
// "text@line", with lines counted from 1.
struct SourceCase {
  const char* name;
  std::string bytes;
  SourceLayout layout;
  std::vector<std::string> patterns;
  std::vector<std::string> exceptions;
  std::vector<std::string> diagnostics;
};

const SourceCase kCases[] = {
    {"list, one a line and several",
     ".ab1c\na1b b1c\r\n\n\t2bc %no\nb2c1.",
     SourceLayout::list,
     {".ab1c@1", "a1b@2", "b1c@2", "2bc@4", "b2c1.@5"},
     {},
     {}},
    {"list items end at comments, form feeds and vertical tabs",
     "a1b%c\nb1c\fc1d\vd1e %x",
     SourceLayout::list,
     {"a1b@1", "b1c@2", "c1d@2", "d1e@2"},
     {},
     {}},
    {"CR alone ends a line and a comment, CR LF once",
     "a1b\ra12b\r\nb1c\r%x\rc1d\n\rd1e\r",
     SourceLayout::list,
     {"a1b@1", "a12b@2", "b1c@3", "c1d@5", "d1e@7"},
     {},
     {}},
    {"CR line ends in a TeX source, \\endinput at one",
     "% c\r\\patterns{a1b\r%x}\rb1c\\\r}\r\\endinput\r\\patterns{c1d}",
     SourceLayout::tex,
     {"a1b@2", "b1c@4"},
     {},
     {"4 error: '\\<0x0d>' inside '\\patterns{...}' cannot be read here; passed over"}},
    {"a command in a comment makes no TeX source",
     "% \\patterns{\na1b\n",
     SourceLayout::list,
     {"a1b@2"},
     {},
     {}},
    {"hyphen.tex's layout",
     "% note\n\\patterns{ % just type <return>\n.ach4 .ad4der\nzo5ol\n}\n"
     "\\hyphenation{ % DEK\nas-so-ciate\nta-ble\n}\n",
     SourceLayout::tex,
     {".ach4@3", ".ad4der@3", "zo5ol@4"},
     {"as-so-ciate@7", "ta-ble@8"},
     {}},
    {"other commands and their text passed over",
     "\\message{a1b here}\\lccode`\\'=`\\'\n\\patterns  %c\n {a1b}x1y\n",
     SourceLayout::tex,
     {"a1b@3"},
     {},
     {}},
    {"items end at braces and comments",
     "\\patterns{a1b%c1d\nb1c}\\hyphenation{ta-ble}",
     SourceLayout::tex,
     {"a1b@1", "b1c@2"},
     {"ta-ble@2"},
     {}},
    {"reading stops behind the line of \\endinput",
     "\\patterns{a1b}\\endinput \\patterns{b1c}\nc1d",
     SourceLayout::tex,
     {"a1b@1", "b1c@1"},
     {},
     {}},
    {"UTF-8 is passed through",
     "\\patterns{2\xe2\x80\x99"
     "2 \xc3\xa4"
     "1b}",
     SourceLayout::tex,
     {"2\xe2\x80\x99"
      "2@1",
      "\xc3\xa4"
      "1b@1"},
     {},
     {}},
    {"faults of the TeX layout",
     "\\patterns\n.x{\n\\patterns{a1b {b1c} \\relax c1d\n",
     SourceLayout::tex,
     {"a1b@3", "b1c@3", "c1d@3"},
     {},
     {"1 error: '\\patterns' is not followed by '{'; passed over",
      "3 error: '{' inside '\\patterns{...}'; passed over",
      "3 error: '\\relax' inside '\\patterns{...}' cannot be read here; passed over",
      "3 error: '\\patterns{' is not closed by '}'"}},
    {"a command at the very end",
     "\\hyphenation{ta-ble \\",
     SourceLayout::tex,
     {},
     {"ta-ble@1"},
     {"1 error: '\\' inside '\\hyphenation{...}' cannot be read here; passed over",
      "1 error: '\\hyphenation{' is not closed by '}'"}},
    {"commands that end an item, a line or the bytes",
     "\\patterns{a1b\\relax}\\\n\\hyphenation{ta-ble}\\[\\patterns{\\\x01}\\Relax\\patterns{c1d",
     SourceLayout::tex,
     {"a1b@1", "c1d@2"},
     {"ta-ble@2"},
     {"1 error: '\\relax' inside '\\patterns{...}' cannot be read here; passed over",
      "2 error: '\\<0x01>' inside '\\patterns{...}' cannot be read here; passed over",
      "2 error: '\\patterns{' is not closed by '}'"}},
    {"a brace right behind an item",
     "\\patterns{a1b{b1c}c1d}",
     SourceLayout::tex,
     {"a1b@1", "b1c@1", "c1d@1"},
     {},
     {"1 error: '{' inside '\\patterns{...}'; passed over"}},
    {"a command awaiting its brace at the end",
     "\\patterns{a1b}\\hyphenation",
     SourceLayout::tex,
     {"a1b@1"},
     {},
     {"1 error: '\\hyphenation' is not followed by '{'; passed over"}},
    {"a control symbol of CR LF counts one line end, CR last one",
     "\\patterns{a1b\\\r\nb1c\\\r",
     SourceLayout::tex,
     {"a1b@1", "b1c@2"},
     {},
     {"1 error: '\\<0x0d>' inside '\\patterns{...}' cannot be read here; passed over",
      "2 error: '\\<0x0d>' inside '\\patterns{...}' cannot be read here; passed over",
      "1 error: '\\patterns{' is not closed by '}'"}},
    {"faults inside \\hyphenation name it",
     "\\hyphenation{ta-ble {re-cord}} \\hyphenation x{}",
     SourceLayout::tex,
     {},
     {"ta-ble@1", "re-cord@1"},
     {"1 error: '{' inside '\\hyphenation{...}'; passed over",
      "1 error: '\\hyphenation' is not followed by '{'; passed over"}},
    {"a control symbol of an odd byte",
     "\\patterns{\\\xff}",
     SourceLayout::tex,
     {},
     {},
     {"1 error: '\\<0xff>' inside '\\patterns{...}' cannot be read here; passed over"}},
};

class PatternSourceTest : public testing::TestWithParam<SourceCase> {};

TEST_P(PatternSourceTest, ReadsItemsWithTheirLines) {
  const SourceCase& c = GetParam();
  PatternSource source;
  read_pattern_source(c.bytes, source);
  // All four results are compared in each case, so an empty list in the table is a claim as well:
  // no such item was read, or nothing was said.
  EXPECT_EQ(source.layout, c.layout);
  EXPECT_EQ(shown(source.patterns), c.patterns);
  EXPECT_EQ(shown(source.exceptions), c.exceptions);
  EXPECT_EQ(shown(source.diagnostics), c.diagnostics);
}

INSTANTIATE_TEST_SUITE_P(Sources, PatternSourceTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SourceCase>& info) {
                           // GoogleTest wants test names of letters, digits and underscores, and
                           // no two alike, so every other byte becomes an underscore:
                           // "hyphen.tex's layout" turns into "hyphen_tex_s_layout". Two case
                           // names that differ in punctuation alone would collide. The cast is
                           // needed because isalnum is undefined for negative values.
                           std::string name;
                           for (const char* c = info.param.name; *c != 0; c++)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(ExceptionList, OneWordALine) {
  PatternSource source;
  read_exception_list("% hyp.txt\nhy-phen-ation\n\nta-ble  re-cord\n", source);
  EXPECT_EQ(shown(source.exceptions),
            (std::vector<std::string>{"hy-phen-ation@2", "ta-ble@4", "re-cord@4"}));
  EXPECT_TRUE(source.patterns.empty());
}

// A list cut byte by byte: items between white space and line ends, "%"
// up to the line end a comment.
std::vector<std::string> cut_byte_by_byte(const std::string& bytes) {
  // The plain model that the reader is held against: one byte at a time, with no look at TeX
  // commands, so it fits only bytes that are read as a list.
  std::vector<std::string> items;
  std::uint32_t line = 1;
  std::string item;
  bool comment = false;
  // The loop runs one step past the bytes and takes a line end there, so that a last item with no
  // line end behind it is still handed over.
  for (std::size_t at = 0; at <= bytes.size(); at++) {
    char c = at < bytes.size() ? bytes[at] : '\n';
    bool ends =
        c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n' || c == '%';
    // The item is stored before the line is counted up below, so it keeps the number of the line
    // it stands on. Between two ends in a row the item is empty and nothing is stored.
    if (ends && !item.empty()) {
      items.push_back(item + "@" + std::to_string(line));
      item.clear();
    }
    if (c == '%')
      comment = true;
    // A CR with LF behind it does not count, as the LF will; a CR alone, or as the last byte,
    // does. "a\r\nb" gives a@1 and b@2, and "a\n\rb" gives a@1 and b@3.
    bool line_end = c == '\n' || (c == '\r' && (at + 1 >= bytes.size() || bytes[at + 1] != '\n'));
    if (c == '\r')
      comment = false;
    if (line_end) {
      line++;
      comment = false;
    }
    // Bytes of a comment are not gathered, so the item stays empty until the comment's line is
    // over.
    if (!ends && !comment)
      item += c;
  }
  return items;
}

// The items of a list end at white space, line ends and "%" alone, which
// the reader looks for eight bytes at a time: every byte value at every
// place of a long item, next to the other ends.
TEST(PatternList, ItemsEndAtWhiteSpaceAndCommentsAlone) {
  // The item has 18 letters and the tried byte makes 19, more than two steps of eight, so the byte
  // is met at each offset within a step and also in the shorter rest.
  for (int byte = 0; byte < 256; byte++) {
    for (std::size_t place = 0; place < 19; place++) {
      std::string item = "abcdefghijklmnopqr";
      item.insert(place, 1, static_cast<char>(byte));
      // Three settings for the same bytes: the item from the very start, its first part cut off by
      // "%", and the item behind a space and a "z". For "X" at place 3 the items are
      // abcXdefghijklmnopqr@1, abc@2 and zabcXdefghijklmnopqr@3. For a line feed there, the first
      // item falls in two and the later lines move down.
      std::string bytes = item + "\n" + item.substr(0, place) + "%x y\n z" + item;
      PatternSource source;
      read_pattern_source(bytes, source);
      EXPECT_EQ(shown(source.patterns), cut_byte_by_byte(bytes)) << byte << " at " << place;
    }
  }
}

}  // namespace

namespace {

// A source's bytes, the comment lines expected from its head without their "%", and the minimums
// those lines give. A minimum of 0 means that none was given.
struct HeaderCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> comments;
  HeaderMinimums typesetting;
  HeaderMinimums generation;
};

// GoogleTest finds this by its name and prints the case's name in a failure in place of a dump of
// the struct.
void PrintTo(const HeaderCase& c, std::ostream* out) {
  *out << c.name;
}

// Indentation decides what belongs to what. In the first case "changes:" stands as deep as
// "hyphenmins:" and closes it, so the "left: 5" below it is not taken and the minimums stay 2 and
// 2. The header ends at the first line that is neither blank nor a comment, here "\patterns{", and
// the comment behind it is not listed. A value counts only if it is a plain number in range: 0,
// 64, 100, "3x", "-2", "+4" and "2." all leave the minimum at 0.
const HeaderCase kHeaderCases[] = {
    {"hyph-utf8's layout, typesetting",
     "% title: Polish\n% hyphenmins:\n%     typesetting:\n%         left: 2\n"
     "%         right: 2\n% changes:\n%     left: 5\n%\n\\patterns{\n% not the header\n",
     {" title: Polish", " hyphenmins:", "     typesetting:", "         left: 2",
      "         right: 2", " changes:", "     left: 5", ""},
     {2, 2},
     {}},
    {"both kinds, aligned values, CR line ends",
     "%hyphenmins:\r%  generation:\r%    left:  1\r%    right: 1\r\n"
     "%  typesetting:\r%    right: 3\r%    left: 2  \ra1b\n",
     {"hyphenmins:", "  generation:", "    left:  1", "    right: 1",
      "  typesetting:", "    right: 3", "    left: 2  "},
     {2, 3},
     {1, 1}},
    {"blank lines among the comments, one minimum only",
     "\n  % hyphenmins:\n\n\t%   generation:\n%     right: 4\n",
     {" hyphenmins:", "   generation:", "     right: 4"},
     {},
     {0, 4}},
    {"keys not indented under their block belong to none",
     "% hyphenmins:\n% typesetting:\n%   left: 2\n% left: 3\n",
     {" hyphenmins:", " typesetting:", "   left: 2", " left: 3"},
     {},
     {}},
    {"values that are no minimum",
     "% hyphenmins:\n%  typesetting:\n%   left: 0\n%   right: 64\n%  generation:\n"
     "%   left: two\n%   right: 3x\n",
     {" hyphenmins:", "  typesetting:", "   left: 0", "   right: 64",
      "  generation:", "   left: two", "   right: 3x"},
     {},
     {}},
    {"keys with a value beside them open no block",
     "% hyphenmins: 2\n%  typesetting:\n%   left: 2\n% hyphenmins:\n%  typesetting: 2\n"
     "%   left: 3\n",
     {" hyphenmins: 2", "  typesetting:", "   left: 2", " hyphenmins:", "  typesetting: 2",
      "   left: 3"},
     {},
     {}},
    {"only the keys themselves, values of two digits at most",
     "% hyphenmins:\n%  typesetting:\n%   right: 100\n%   left:\n%  generation:\n"
     "%   left: 4\n%   lefts: 3\n%   left 5\n%   middle: 6\n%   rightmost: 7\n",
     {" hyphenmins:", "  typesetting:", "   right: 100", "   left:", "  generation:", "   left: 4",
      "   lefts: 3", "   left 5", "   middle: 6", "   rightmost: 7"},
     {},
     {4, 0}},
    {"a kind with a value beside it opens no block, a sign or a point is no number",
     "% hyphenmins:\n%  generation: 2\n%   left: 3\n%  typesetting:\n%   left: -2\n"
     "%   right: 2.\n%  generation:\n%   right: +4\n%   left: 5\n",
     {" hyphenmins:", "  generation: 2", "   left: 3", "  typesetting:", "   left: -2",
      "   right: 2.", "  generation:", "   right: +4", "   left: 5"},
     {},
     {5, 0}},
    {"no header: a pattern first",
     "a1b\n% hyphenmins:\n%  typesetting:\n%   left: 2\n",
     {},
     {},
     {}},
};

class SourceHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(SourceHeader, CommentsAndMinimums) {
  const HeaderCase& c = GetParam();
  std::vector<std::string_view> header = header_comments(c.bytes);
  // The views are copied into strings first, because vectors of different element types do not
  // compare.
  EXPECT_EQ(std::vector<std::string>(header.begin(), header.end()), c.comments);
  // The minimums are read from the comment lines just found and not from the bytes, so a fault in
  // the first step shows up in both checks.
  SourceMinimums minimums = header_minimums(header);
  EXPECT_EQ(minimums.typesetting.left, c.typesetting.left);
  EXPECT_EQ(minimums.typesetting.right, c.typesetting.right);
  EXPECT_EQ(minimums.generation.left, c.generation.left);
  EXPECT_EQ(minimums.generation.right, c.generation.right);
}

// No name function is given, so GoogleTest numbers these cases, and it is PrintTo that tells which
// one failed.
INSTANTIATE_TEST_SUITE_P(Headers, SourceHeader, testing::ValuesIn(kHeaderCases));

}  // namespace
