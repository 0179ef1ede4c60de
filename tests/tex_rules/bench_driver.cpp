// Hyphenates each line of standard input by TeX's rules with the patterns
// of a file, for measuring the engine under callgrind:
//   tex_rules_bench PATTERNS [EXCEPTIONS] [LEFT RIGHT] <words
#include <cstdio>
#include <cstdlib>
#include <string>

#include "load_source.h"
#include "tex_rules/tex_hyphenate.h"

using namespace tex_rules;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tex_rules_bench PATTERNS [EXCEPTIONS] [LEFT RIGHT]\n");
    return 2;
  }
  static TexPatternSet set;
  if (!load_source(set, argv[1], argc == 3 ? argv[2] : nullptr)) {
    std::fprintf(stderr, "tex_rules_bench: cannot load the patterns\n");
    return 2;
  }
  TexMinimums minimums = tex_minimums(2, 3);
  if (argc >= 4)
    minimums = tex_minimums(std::atoi(argv[argc - 2]), std::atoi(argv[argc - 1]));
  static char line[1 << 16];
  static char out[sizeof line + kTexHyphenRoom];
  TexHyphens hyphens;
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    std::string_view word(line);
    if (!word.empty() && word.back() == '\n')
      word.remove_suffix(1);
    tex_hyphenate(set, word, minimums, hyphens);
    std::size_t n = tex_write_hyphenated(word, hyphens, out);
    out[n++] = '\n';
    std::fwrite(out, 1, n, stdout);
  }
  return 0;
}
