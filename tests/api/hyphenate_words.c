/* Hyphenates each line of standard input through the C library, as
 * `hyphpat hyphenate --tex` does:
 *   hyphenate_words PATTERNS EXCEPTIONS|- LEFT RIGHT MARK <words
 * Written in C99 against hyphpat.h alone; it is compiled with
 * -std=c99 -pedantic -Werror, which shows the header is plain C. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "hyphpat.h"

#define LINE_ROOM 65536

static char line[LINE_ROOM];
static char answer[HYPHPAT_ANSWER_ROOM(LINE_ROOM, HYPHPAT_LONGEST_MARK)];

int main(int argc, char **argv) {
  hyphpat_patterns *patterns = NULL;
  char message[256];
  int code;
  int left;
  int right;
  int failed = 0;
  if (argc != 6) {
    fprintf(stderr, "usage: hyphenate_words PATTERNS EXCEPTIONS|- LEFT RIGHT MARK <words\n");
    return 2;
  }
  code = hyphpat_load_file(argv[1], strcmp(argv[2], "-") == 0 ? NULL : argv[2], &patterns, message,
                           sizeof message);
  if (code != HYPHPAT_OK) {
    fprintf(stderr, "hyphenate_words: %s (%s)\n", message, hyphpat_error_name(code));
    return 2;
  }
  left = atoi(argv[3]);
  right = atoi(argv[4]);
  while (fgets(line, sizeof line, stdin) != NULL) {
    size_t size = strlen(line);
    long length;
    /* The line end, LF or CR LF, is no part of the word. */
    if (size > 0 && line[size - 1] == '\n') {
      size--;
      if (size > 0 && line[size - 1] == '\r')
        size--;
    }
    length = hyphpat_hyphenate(patterns, line, size, left, right, argv[5], answer, sizeof answer);
    if (length == HYPHPAT_ERROR_UTF8) {
      length = (long)size; /* written back as it stands */
    } else if (length < 0) {
      fprintf(stderr, "hyphenate_words: %s\n", hyphpat_error_name((int)length));
      failed = 1;
      break;
    }
    answer[length] = '\n';
    if (fwrite(answer, 1, (size_t)length + 1, stdout) != (size_t)length + 1) {
      failed = 1;
      break;
    }
  }
  hyphpat_free(patterns);
  if (fflush(stdout) != 0 || ferror(stdin))
    failed = 1;
  return failed ? 1 : 0;
}
