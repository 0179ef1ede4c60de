/* Hyphenates words with libhyphen itself, as programs built on it do: the
 * dictionary loaded by hnj_hyphen_load, each line of standard input handed
 * whole to hnj_hyphen_hyphenate2 with the dictionary's own minimums, and
 * the word that libhyphen lays out written with "-" in place of its "=".
 *
 * usage: libhyphen_words DICTIONARY <WORDS */
#include <hyphen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A line of input, and what libhyphen makes of it: its hyphen vector has a
 * byte for each byte of the word and five more, the laid-out word room for
 * a hyphen behind each byte. */
enum { kLineRoom = 4096 };
static char line[kLineRoom];
static char hyphens[kLineRoom + 5];
static char hyphenated[2 * kLineRoom + 1];

int main(int argc, char **argv) {
  if (argc != 2) {
    fputs("usage: libhyphen_words DICTIONARY <WORDS\n", stderr);
    return 2;
  }
  HyphenDict *dict = hnj_hyphen_load(argv[1]);
  if (dict == NULL) {
    fprintf(stderr, "libhyphen_words: libhyphen cannot load %s\n", argv[1]);
    return 2;
  }
  int status = 0;
  while (fgets(line, sizeof line, stdin) != NULL) {
    size_t length = strcspn(line, "\n");
    if (line[length] != '\n' && !feof(stdin)) {
      fputs("libhyphen_words: a line longer than the buffer\n", stderr);
      status = 2;
      break;
    }
    line[length] = 0;
    char **rep = NULL;
    int *pos = NULL;
    int *cut = NULL;
    memset(hyphenated, 0, sizeof hyphenated);
    if (hnj_hyphen_hyphenate2(dict, line, (int)length, hyphens, hyphenated, &rep, &pos, &cut) !=
        0) {
      fprintf(stderr, "libhyphen_words: libhyphen failed on '%s'\n", line);
      status = 2;
    }
    /* Non-standard hyphenation is no TeX's: a replacement is a failure. */
    if (rep != NULL) {
      fprintf(stderr, "libhyphen_words: a replacement in '%s'\n", line);
      status = 2;
      for (size_t i = 0; i < length; i++)
        free(rep[i]);
      free(rep);
      free(pos);
      free(cut);
    }
    for (char *c = hyphenated; *c != 0; c++) {
      if (*c == '=')
        *c = '-';
    }
    puts(hyphenated);
  }
  hnj_hyphen_free(dict);
  if (ferror(stdin) || fflush(stdout) != 0) {
    fputs("libhyphen_words: cannot read or write\n", stderr);
    status = 2;
  }
  return status;
}
