// The engine against the answers TeX82 (US English) and LuaTeX (German,
// French; Italian, Spanish, Bulgarian, Hindi and Ukrainian with every
// Unicode letter and mark a letter, and words with letters of no pattern)
// gave for real words with the same patterns; see tests/data.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "load_source.h"
#include "tex_rules/tex_hyphenate.h"

using namespace tex_rules;

namespace {

// One set of recorded answers: folder lies under TEST_DATA, and patterns is a path relative to
// that folder, so "../libhyphen/..." reaches a neighbouring one. The minimums choose the answers
// file as well as the engine's setting: 2 and 3 read answers-2-3.txt.
struct PeerCase {
  const char* folder;
  const char* patterns;
  int left;
  int right;
};

// A file that cannot be opened gives no lines rather than an error, so the caller has to check the
// count.
std::vector<std::string> file_lines(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);)
    lines.push_back(line);
  return lines;
}

// The case's name: its folder and minimums, e.g. en_us_2_3.
std::string peer_case_name(const testing::TestParamInfo<PeerCase>& info) {
  std::string name = info.param.folder;
  // GoogleTest refuses "-" in a case's name. The minimums added below keep the names unique where
  // one folder is used several times, as en-us is.
  for (char& c : name)
    if (c == '-')
      c = '_';
  return name + "_" + std::to_string(info.param.left) + "_" + std::to_string(info.param.right);
}

// GoogleTest finds this by the argument's type, so it must stay in PeerCase's namespace.
void PrintTo(const PeerCase& c, std::ostream* out) {
  *out << c.folder << " " << c.patterns << " " << c.left << "-" << c.right;
}

class PeerAnswers : public testing::TestWithParam<PeerCase> {};

TEST_P(PeerAnswers, AgreeWordForWord) {
  const PeerCase& c = GetParam();
  std::string folder = std::string(TEST_DATA) + "/" + c.folder + "/";
  TexPatternSet set;
  ASSERT_TRUE(load_source(set, folder + c.patterns));
  std::vector<std::string> words = file_lines(folder + "words.txt");
  std::vector<std::string> answers = file_lines(folder + "answers-" + std::to_string(c.left) + "-" +
                                                std::to_string(c.right) + ".txt");
  // Without this, two missing files would agree as 0 lines each and the loop would compare
  // nothing.
  ASSERT_GT(words.size(), 300U);
  // Words and answers are paired by line number alone, so answers[i] is in range only when the
  // counts are equal.
  ASSERT_EQ(words.size(), answers.size());
  TexHyphens hyphens;
  std::string out;
  std::size_t agreed = 0;
  for (std::size_t i = 0; i < words.size(); i++) {
    tex_hyphenate(set, words[i], tex_minimums(c.left, c.right), hyphens);
    out.resize(words[i].size() + kTexHyphenRoom);
    // The writing happens first, into the room made above; its returned length then cuts off the
    // unused rest.
    out.resize(tex_write_hyphenated(words[i], hyphens, out.data()));
    EXPECT_EQ(out, answers[i]) << "word " << words[i];
    // Adds 1 or 0; a mismatch does not end the loop, so the count covers the whole list.
    agreed += out == answers[i];
  }
  std::printf("%s %d-%d: %zu of %zu words agree\n", c.folder, c.left, c.right, agreed,
              words.size());
}

INSTANTIATE_TEST_SUITE_P(Peers, PeerAnswers,
                         testing::Values(PeerCase{"en-us", "hyphen.tex", 2, 3},
                                         PeerCase{"en-us", "hyphen.tex", 1, 1},
                                         PeerCase{"en-us", "hyphen.tex", 2, 2},
                                         PeerCase{"en-us", "hyphen.tex", 3, 4},
                                         PeerCase{"de", "hyph-de-1996.pat.txt", 2, 2},
                                         PeerCase{"fr", "hyph-fr.pat.txt", 2, 3},
                                         PeerCase{"it", "../libhyphen/hyph-it.pat.txt", 2, 2},
                                         PeerCase{"es", "../libhyphen/hyph-es.pat.txt", 2, 2},
                                         PeerCase{"bg", "hyph-bg.pat.txt", 2, 2},
                                         PeerCase{"hi", "hyph-hi.pat.txt", 1, 1},
                                         PeerCase{"uk", "hyph-uk.pat.txt", 2, 2}),
                         peer_case_name);

}  // namespace
