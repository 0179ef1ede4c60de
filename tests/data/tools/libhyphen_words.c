/* Hyphenates words with libhyphen itself, as programs built on it do: the
 * dictionary loaded by hnj_hyphen_load, each line of standard input handed
 * whole to hnj_hyphen_hyphenate2 with the dictionary's own minimums (or to
 * hnj_hyphen_hyphenate3 with the minimums given), and the word written with
 * a "-" behind each character whose hyphen value is odd, as LibreOffice
 * reads the vector (in UTF-8 its values and changes count characters):
 * where rep names a change there, the characters from pos back, cut of
 * them, are replaced by it, its "=" written as "-".  (The hyphenated word
 * that libhyphen lays out itself keeps hyphens that NOHYPHEN takes away.)
 *
 * usage: libhyphen_words [-n] [-3 LEFT RIGHT COMPOUNDLEFT COMPOUNDRIGHT]
 *                        [-v] DICTIONARY <WORDS
 *        libhyphen_words -d DICTIONARY
 *
 * -n: non-standard changes are welcome (without it a change is a failure,
 *     as none is TeX's);
 * -v: each word's hyphen vector and changes on a line of their own, as
 *     "WORD<TAB>VECTOR<TAB>CHANGES<TAB>HYPHENATED", CHANGES "i:rep,pos,cut"
 *     for each byte i with a change, HYPHENATED as libhyphen lays it out;
 * -d: the dictionary as libhyphen holds it: its fields and every state of
 *     each level, to compare a reader with. */
#include <hyphen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A line of input, and what libhyphen makes of it: its hyphen vector has a
 * byte for each byte of the word and five more, the laid-out word room for
 * a hyphen behind each byte and a change's text. */
enum { kLineRoom = 4096 };
static unsigned char line[kLineRoom];
static char hyphens[kLineRoom + 5];
static char hyphenated[8 * kLineRoom + 1];

static void dump_text(const char *text) {
  if (text == NULL) {
    fputs("-", stdout);
    return;
  }
  putchar('"');
  for (const unsigned char *c = (const unsigned char *)text; *c != 0; c++) {
    if (*c < 0x20 || *c == '"' || *c == '\\' || *c >= 0x7F)
      printf("\\x%02X", *c);
    else
      putchar(*c);
  }
  putchar('"');
}

/* The byte offset behind character number count of the line, which is
 * length bytes long: in UTF-8, libhyphen's vector and changes count
 * characters, not bytes. */
static size_t character_end(int utf8, size_t length, size_t count) {
  if (!utf8)
    return count < length ? count : length;
  size_t at = 0;
  for (size_t n = 0; n < count && at < length; n++) {
    at++;
    while (at < length && (line[at] & 0xC0) == 0x80)
      at++;
  }
  return at;
}

/* Writes the line with a "-" behind each character whose hyphen value is
 * odd, and the changes that rep, pos and cut name made: from pos
 * characters back, cut characters replaced by rep, its "=" written as
 * "-". */
static void lay_out(int utf8, size_t length, char **rep, int *pos, int *cut) {
  size_t characters = 0;
  for (size_t at = 0; at < length; at++)
    characters += !utf8 || (line[at] & 0xC0) != 0x80;
  size_t from = 0; /* the first byte not yet written */
  for (size_t k = 0; k < characters; k++) {
    if ((hyphens[k] & 1) == 0)
      continue;
    size_t end = character_end(utf8, length, k + 1);
    if (rep != NULL && rep[k] != NULL) {
      size_t first = k + 1 >= (size_t)pos[k] ? k + 1 - (size_t)pos[k] : 0;
      size_t start = character_end(utf8, length, first);
      if (start < from)
        start = from;
      fwrite(line + from, 1, start - from, stdout);
      for (const char *c = rep[k]; *c != 0; c++)
        putchar(*c == '=' ? '-' : *c);
      size_t next = character_end(utf8, length, first + (size_t)cut[k]);
      from = next > end ? next : end;
      while (k + 1 < characters && character_end(utf8, length, k + 1) < from)
        k++;
    } else {
      if (end < from)
        continue;
      fwrite(line + from, 1, end - from, stdout);
      putchar('-');
      from = end;
    }
  }
  fwrite(line + from, 1, length - from, stdout);
  putchar('\n');
}

/* Each level of the dictionary: its fields, then a line per state. */
static void dump(const HyphenDict *dict) {
  for (int level = 0; dict != NULL; level++, dict = dict->nextlevel) {
    printf("level %d: lhmin %d rhmin %d clhmin %d crhmin %d utf8 %d cset ", level, dict->lhmin,
           dict->rhmin, dict->clhmin, dict->crhmin, dict->utf8);
    dump_text(dict->cset);
    printf(" nohyphenl %d nohyphen ", dict->nohyphenl);
    dump_text(dict->nohyphen);
    printf(" states %d\n", dict->num_states);
    for (int i = 0; i < dict->num_states; i++) {
      const HyphenState *state = &dict->states[i];
      printf("%d: match ", i);
      dump_text(state->match);
      printf(" repl ");
      dump_text(state->repl);
      printf(" index %d cut %d fallback %d trans", state->replindex, state->replcut,
             state->fallback_state);
      for (int t = 0; t < state->num_trans; t++)
        printf(" %02X>%d", (unsigned char)state->trans[t].ch, state->trans[t].new_state);
      putchar('\n');
    }
  }
}

int main(int argc, char **argv) {
  int nonstandard = 0, vector = 0, dump_only = 0, third = 0;
  int minimums[4] = {0, 0, 0, 0};
  int at = 1;
  for (; at < argc && argv[at][0] == '-'; at++) {
    if (strcmp(argv[at], "-n") == 0) {
      nonstandard = 1;
    } else if (strcmp(argv[at], "-v") == 0) {
      vector = 1;
    } else if (strcmp(argv[at], "-d") == 0) {
      dump_only = 1;
    } else if (strcmp(argv[at], "-3") == 0 && at + 4 < argc) {
      third = 1;
      for (int i = 0; i < 4; i++)
        minimums[i] = atoi(argv[++at]);
    } else {
      break;
    }
  }
  if (at + 1 != argc) {
    fputs(
        "usage: libhyphen_words [-n] [-3 LEFT RIGHT COMPOUNDLEFT COMPOUNDRIGHT] [-v] "
        "DICTIONARY <WORDS\n"
        "       libhyphen_words -d DICTIONARY\n",
        stderr);
    return 2;
  }
  HyphenDict *dict = hnj_hyphen_load(argv[at]);
  if (dict == NULL) {
    fprintf(stderr, "libhyphen_words: libhyphen cannot load %s\n", argv[at]);
    return 2;
  }
  if (dump_only) {
    dump(dict);
    hnj_hyphen_free(dict);
    return fflush(stdout) == 0 ? 0 : 2;
  }
  int status = 0;
  while (fgets((char *)line, sizeof line, stdin) != NULL) {
    size_t length = strcspn((char *)line, "\n");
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
    memset(hyphens, 0, sizeof hyphens);
    int failed = third ? hnj_hyphen_hyphenate3(dict, (char *)line, (int)length, hyphens, hyphenated,
                                               &rep, &pos, &cut, minimums[0], minimums[1],
                                               minimums[2], minimums[3])
                       : hnj_hyphen_hyphenate2(dict, (char *)line, (int)length, hyphens, hyphenated,
                                               &rep, &pos, &cut);
    if (failed != 0) {
      fprintf(stderr, "libhyphen_words: libhyphen failed on '%s'\n", line);
      status = 2;
    }
    if (rep != NULL && !nonstandard) {
      fprintf(stderr, "libhyphen_words: a replacement in '%s'\n", line);
      status = 2;
    }
    if (vector) {
      fputs((char *)line, stdout);
      putchar('\t');
      for (size_t i = 0; i < length; i++)
        if (hyphens[i] >= '0' && hyphens[i] <= '9')
          putchar(hyphens[i]);
        else
          printf("\\x%02X", (unsigned char)hyphens[i]);
      putchar('\t');
      for (size_t i = 0; rep != NULL && i < length; i++) {
        if (rep[i] != NULL)
          printf(" %zu:%s,%d,%d", i, rep[i], pos[i], cut[i]);
      }
      printf("\t%s\n", hyphenated);
    } else {
      lay_out(dict->utf8, length, rep, pos, cut);
    }
    if (rep != NULL) {
      for (size_t i = 0; i < length; i++)
        free(rep[i]);
      free(rep);
      free(pos);
      free(cut);
    }
  }
  hnj_hyphen_free(dict);
  if (ferror(stdin) || fflush(stdout) != 0) {
    fputs("libhyphen_words: cannot read or write\n", stderr);
    status = 2;
  }
  return status;
}
