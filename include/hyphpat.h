/* libhyphpat: hyphenation by TeX's rules, for any program.
 *
 * Loads TeX hyphenation patterns (a hyph-utf8 .pat.txt list, a TeX source
 * with \patterns and \hyphenation, or a plain list) and exceptions, and
 * hyphenates words exactly as TeX does with them: the letters are
 * Unicode's letters and marks and the other characters of the patterns,
 * each as its simple lower case; words are UTF-8.
 *
 * A loaded set is read only: any number of threads may use one set at
 * once.  The library keeps no state of its own.  No function ends the
 * program or throws; each says what went wrong by a negative code, which
 * hyphpat_error_name names. */
#ifndef HYPHPAT_H
#define HYPHPAT_H

#include <stddef.h>

#if defined(_WIN32) && !defined(HYPHPAT_STATIC)
#if defined(HYPHPAT_BUILDING)
#define HYPHPAT_API __declspec(dllexport)
#else
#define HYPHPAT_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define HYPHPAT_API __attribute__((visibility("default")))
#else
#define HYPHPAT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The codes the functions return: 0 or more for success. */
#define HYPHPAT_OK 0
#define HYPHPAT_ERROR_ARGUMENT (-1) /* a NULL pointer, or a value out of its range */
#define HYPHPAT_ERROR_ROOM (-2)     /* the room given is too small */
#define HYPHPAT_ERROR_UTF8 (-3)     /* the word is not valid UTF-8 */
#define HYPHPAT_ERROR_MEMORY (-4)   /* out of memory */
#define HYPHPAT_ERROR_FILE (-5)     /* a file cannot be opened or read */
#define HYPHPAT_ERROR_PATTERNS (-6) /* TeX would refuse the patterns or exceptions */
#define HYPHPAT_ERROR_INTERNAL (-7) /* a failure inside the library */

/* TeX hyphenates at most this many letters of a word: a word has at most
 * this many hyphens. */
#define HYPHPAT_MOST_LETTERS 63
/* The longest mark, in bytes. */
#define HYPHPAT_LONGEST_MARK 16
/* Room that always suffices for hyphpat_hyphenate's answer to a word of
 * size bytes with a mark of mark_size bytes. */
#define HYPHPAT_ANSWER_ROOM(size, mark_size) ((size) + HYPHPAT_MOST_LETTERS * (mark_size) + 1)

typedef struct hyphpat_patterns hyphpat_patterns;

/* Loads patterns (a hyph-utf8 .pat.txt list, a TeX source with \patterns
 * and \hyphenation, or a plain list, such as the tester's layout, hyphtest's
 * txhyphen.dat: one pattern a line) and, where exceptions_path is not
 * NULL, an exceptions file (.hyp.txt, one exception a line or separated by
 * white space, "%" comments).  Returns 0 with *out set, or a negative code
 * with *out NULL and a one-line message "FILE:LINE: what" (or "FILE: what")
 * in message, cut to message_size bytes with its NUL (message NULL and
 * message_size 0 allowed). */
HYPHPAT_API int hyphpat_load_file(const char *patterns_path, const char *exceptions_path,
                                  hyphpat_patterns **out, char *message, size_t message_size);

/* The same from bytes in memory: patterns_size bytes of patterns and, where
 * exceptions is not NULL, exceptions_size bytes of exceptions.  The bytes
 * are copied; messages name them "patterns" and "exceptions". */
HYPHPAT_API int hyphpat_load_memory(const char *patterns, size_t patterns_size,
                                    const char *exceptions, size_t exceptions_size,
                                    hyphpat_patterns **out, char *message, size_t message_size);

/* Frees a loaded set; NULL does nothing. */
HYPHPAT_API void hyphpat_free(hyphpat_patterns *patterns);

/* The line word (size bytes of UTF-8, without its line end) answered
 * exactly as `hyphpat hyphenate --tex --left=LEFT --right=RIGHT --mark=MARK`
 * answers that line: the first run of letters hyphenated (at most 63 of
 * them), with mark (1 to 16 bytes, NUL-terminated) at each hyphen, and
 * everything else as it stands.  LEFT and RIGHT are TeX's
 * \lefthyphenmin and \righthyphenmin, from 0 to 999, taken as TeX takes
 * them (below 1 as 1, above 63 as 63).  Writes the answer to out with a
 * terminating NUL and returns the number of bytes before the NUL; or a
 * negative code: HYPHPAT_ERROR_ARGUMENT for a NULL argument (word may be
 * NULL when size is 0) or a value out of range, HYPHPAT_ERROR_ROOM when
 * out_size bytes cannot hold the answer (out then holds an empty string
 * where out_size is not 0, and nothing is written past out_size;
 * HYPHPAT_ANSWER_ROOM always suffices), HYPHPAT_ERROR_UTF8 when
 * the word is not valid UTF-8: then out holds it as it stands, as
 * hyphpat writes such a line back. */
HYPHPAT_API long hyphpat_hyphenate(const hyphpat_patterns *patterns, const char *word, size_t size,
                                   int left, int right, const char *mark, char *out,
                                   size_t out_size);

/* The hyphens of word, as hyphpat_hyphenate finds them, as character
 * offsets: a hyphen goes in front of the character at each of
 * positions[0] ... (counted in characters from the start of word, from 0),
 * in rising order.  Returns how many there are (0 to 63), or a negative
 * code as hyphpat_hyphenate does; positions_size (in elements) too small
 * for them gives HYPHPAT_ERROR_ROOM, and HYPHPAT_MOST_LETTERS always
 * suffices. */
HYPHPAT_API int hyphpat_positions(const hyphpat_patterns *patterns, const char *word, size_t size,
                                  int left, int right, size_t *positions, size_t positions_size);

/* One pattern that occurred in a word, or the exception that applied. */
typedef struct hyphpat_trace_item {
  const char *text; /* as it stands in its file, not NUL-terminated; valid while the set is */
  size_t size;      /* its bytes */
  unsigned long line;
  int is_exception;
  /* Where its first character lies in the dotted word: 0 is the leading
   * ".", 1 the first letter; 0 for an exception. */
  int start;
} hyphpat_trace_item;

/* What went into the hyphens of word: the number of letters hyphenated
 * (0 to 63) into *letters, and values[j] the value of the gap after letter
 * j (values[0] the gap in front of the first letter, values[letters] the
 * one behind the last: letters + 1 values, as many as values_size holds),
 * as the patterns that occurred raise them or, where an exception applied,
 * 1 for its hyphens; items the patterns that occurred, by their start,
 * then by their length, or the one exception (as many as items_size
 * holds).  Returns the number of items there are, which may be more than
 * items_size, or a negative code as hyphpat_hyphenate does.  The minimums
 * do not change the values. */
HYPHPAT_API long hyphpat_trace(const hyphpat_patterns *patterns, const char *word, size_t size,
                               int *letters, unsigned char *values, size_t values_size,
                               hyphpat_trace_item *items, size_t items_size);

/* The minimums that the header of a hyph-utf8 source states (the comment
 * lines "% hyphenmins:", "%     typesetting:", "%         left:  2" and
 * "right:"), as hyphpat hyphenate --tex takes them without --left and
 * --right: those for typesetting, else those for generation.  1 with *left
 * and *right set when the pattern source states one of them (plain TeX's
 * 2 or 3 for the other), 0 with *left 2 and *right 3 when it states none,
 * or HYPHPAT_ERROR_ARGUMENT for a NULL argument. */
HYPHPAT_API int hyphpat_header_minimums(const hyphpat_patterns *patterns, int *left, int *right);

/* How many patterns and exceptions the set holds. */
HYPHPAT_API size_t hyphpat_pattern_count(const hyphpat_patterns *patterns);
HYPHPAT_API size_t hyphpat_exception_count(const hyphpat_patterns *patterns);

/* What a code means, in a few words ("out of memory"); a code no function
 * returns gives "unknown error". */
HYPHPAT_API const char *hyphpat_error_name(int code);

/* The library's version, "MAJOR.MINOR.PATCH". */
HYPHPAT_API const char *hyphpat_version(void);

#ifdef __cplusplus
}
#endif

#endif
