/* A program of another project, built against an installed libhyphpat:
 *   consumer PATTERNS WORD
 * writes WORD hyphenated with the minimums 2 and 3. */
#include <stdio.h>
#include <string.h>

#include <hyphpat.h>

int main(int argc, char **argv) {
  hyphpat_patterns *patterns = NULL;
  char message[256];
  char answer[256];
  long length;
  if (argc != 3)
    return 2;
  if (hyphpat_load_file(argv[1], NULL, &patterns, message, sizeof message) != HYPHPAT_OK) {
    fprintf(stderr, "%s\n", message);
    return 1;
  }
  length = hyphpat_hyphenate(patterns, argv[2], strlen(argv[2]), 2, 3, "-", answer, sizeof answer);
  hyphpat_free(patterns);
  if (length < 0) {
    fprintf(stderr, "%s\n", hyphpat_error_name((int)length));
    return 1;
  }
  printf("%s %s\n", hyphpat_version(), answer);
  return 0;
}
