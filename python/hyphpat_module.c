/* The Python module hyphpat over libhyphpat's C API:
 *
 *   import hyphpat
 *   patterns = hyphpat.Patterns("hyph-en-us.pat.txt", exceptions="hyph-en-us.hyp.txt")
 *   patterns.hyphenate("hyphenation")             # 'hy-phen-ation'
 *   patterns.positions("hyphenation")             # [2, 6]
 *
 * A word is answered exactly as the C call hyphpat_hyphenate answers it. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <string.h>

#include "hyphpat.h"

/* Answers of words up to this many bytes are made on the stack. */
#define STACK_ANSWER_ROOM 4096

/* Owns one loaded set. tp_alloc zeroes the object, so the pointer is NULL until hyphpat_load_file
   sets it, and patterns_dealloc gives it back to hyphpat_free. */
typedef struct {
  PyObject_HEAD hyphpat_patterns *patterns;
} PatternsObject;

/* The module's own exception for patterns TeX would refuse. */
typedef struct {
  PyObject *pattern_error;
} ModuleState;

/* Declared ahead because state_of_type looks the module up by this address, while the full
   definition needs the functions and slots below. */
static PyModuleDef hyphpat_module;

/* Goes from the type to the module it was made for and on to that module's state. When the lookup
   fails, NULL comes back with a Python exception already set. */
static ModuleState *state_of_type(PyTypeObject *type) {
  PyObject *module = PyType_GetModuleByDef(type, &hyphpat_module);
  return module != NULL ? (ModuleState *)PyModule_GetState(module) : NULL;
}

/* Raises the exception that fits a code of the C API. */
static void raise_code(PyTypeObject *type, int code, const char *message) {
  ModuleState *state;
  switch (code) {
    case HYPHPAT_ERROR_FILE:
      PyErr_SetString(PyExc_OSError, message);
      return;
    case HYPHPAT_ERROR_MEMORY:
      PyErr_NoMemory();
      return;
    case HYPHPAT_ERROR_PATTERNS:
      state = state_of_type(type);
      /* With no state, the failed lookup has already set an exception, so the function still
         returns with one raised. */
      if (state != NULL)
        PyErr_SetString(state->pattern_error, message);
      return;
    case HYPHPAT_ERROR_ARGUMENT:
      PyErr_SetString(PyExc_ValueError, message);
      return;
    /* Takes the remaining codes: no room, invalid UTF-8 and internal failures. */
    default:
      PyErr_SetString(PyExc_RuntimeError, message);
      return;
  }
}

/* Loads the files in tp_new rather than in an __init__, so Python code gets an object only once
   its set is loaded, and the set is not replaced afterwards. */
static PyObject *patterns_new(PyTypeObject *type, PyObject *args, PyObject *keywords) {
  static char *names[] = {"path", "exceptions", NULL};
  PyObject *path = NULL;
  PyObject *exceptions = NULL;
  PyObject *exceptions_path = Py_None;
  PatternsObject *self;
  char message[512];
  int code;
  /* PyUnicode_FSConverter leaves a new bytes object in path, which each later exit must release.
     If parsing fails after that conversion, the parser releases it itself. The exceptions argument
     is taken as a plain object because None is allowed there and the converter would refuse it. */
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "O&|O:Patterns", names, PyUnicode_FSConverter,
                                   &path, &exceptions_path))
    return NULL;
  if (exceptions_path != Py_None && !PyUnicode_FSConverter(exceptions_path, &exceptions)) {
    Py_DECREF(path);
    return NULL;
  }
  self = (PatternsObject *)type->tp_alloc(type, 0);
  if (self == NULL) {
    Py_DECREF(path);
    Py_XDECREF(exceptions);
    return NULL;
  }
  /* Other Python threads may run while the files are read. The references held in path and
     exceptions keep both strings alive, and self has not been handed to anyone yet. No call that
     needs the interpreter lock may go between the two macros. */
  Py_BEGIN_ALLOW_THREADS code = hyphpat_load_file(
      PyBytes_AS_STRING(path), exceptions != NULL ? PyBytes_AS_STRING(exceptions) : NULL,
      &self->patterns, message, sizeof message);
  Py_END_ALLOW_THREADS Py_DECREF(path);
  Py_XDECREF(exceptions);
  if (code != HYPHPAT_OK) {
    raise_code(type, code, message);
    /* This runs patterns_dealloc on a NULL set, since a failed load leaves the pointer NULL and
       hyphpat_free accepts that. */
    Py_DECREF(self);
    return NULL;
  }
  return (PyObject *)self;
}

/* Each instance of a heap type holds a reference to its type. The type is read before the memory
   goes and released last, because tp_free is reached through it. */
static void patterns_dealloc(PatternsObject *self) {
  PyTypeObject *type = Py_TYPE(self);
  hyphpat_free(self->patterns);
  type->tp_free((PyObject *)self);
  Py_DECREF(type);
}

/* The arguments of hyphenate and positions: the word, then left, right
 * and (for hyphenate) mark, by place or by name. */
typedef struct {
  /* Borrowed from the str argument, as mark is from its own: valid only while the caller's
     arguments live, and not to be freed here. Both sizes count bytes, not characters. */
  const char *word;
  Py_ssize_t size;
  int left;
  int right;
  const char *mark;
  Py_ssize_t mark_size;
} WordArguments;

/* Returns 1 with *out set, or 0 with an exception set. The range is checked while the number is
   still a long, so a large value cannot wrap into range when narrowed to int. */
static int take_int(PyObject *value, const char *name, int *out) {
  long number = PyLong_AsLong(value);
  /* -1 is also a legitimate result, so only a pending exception tells failure; a real -1 goes on
     to the range check. */
  if (number == -1 && PyErr_Occurred())
    return 0;
  if (number < 0 || number > 999) {
    PyErr_Format(PyExc_ValueError, "%s must be from 0 to 999, not %ld", name, number);
    return 0;
  }
  *out = (int)number;
  return 1;
}

/* Sorts a fast call's arguments into one slot per keyword, then checks and converts them. args
   holds count positional values followed by the keyword values in the order of names. Returns 0
   with an exception set on failure, when out may be partly filled. */
static int take_word_arguments(PyObject *const *args, Py_ssize_t count, PyObject *names,
                               int with_mark, const char *function, WordArguments *out) {
  static const char *const keywords[] = {"word", "left", "right", "mark"};
  PyObject *values[4] = {NULL, NULL, NULL, NULL};
  /* Without with_mark the search stops before "mark", so positions rejects it as an unknown
     keyword. */
  Py_ssize_t most = with_mark ? 4 : 3;
  Py_ssize_t i;
  Py_ssize_t k;
  if (count > most) {
    PyErr_Format(PyExc_TypeError, "%s() takes at most %zd arguments (%zd given)", function, most,
                 count);
    return 0;
  }
  for (i = 0; i < count; i++)
    values[i] = args[i];
  /* names is NULL when the call has no keywords. */
  if (names != NULL) {
    for (k = 0; k < PyTuple_GET_SIZE(names); k++) {
      PyObject *name = PyTuple_GET_ITEM(names, k);
      for (i = 0; i < most; i++) {
        if (PyUnicode_CompareWithASCIIString(name, keywords[i]) == 0)
          break;
      }
      if (i == most) {
        PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", function,
                     name);
        return 0;
      }
      /* The slot was filled by place or by an earlier keyword, as in hyphenate("a", word="b"). */
      if (values[i] != NULL) {
        PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'", function,
                     keywords[i]);
        return 0;
      }
      /* For hyphenate("word", right=4), count is 1 and k is 0, so values[2] takes args[1]. */
      values[i] = args[count + k];
    }
  }
  if (values[0] == NULL) {
    PyErr_Format(PyExc_TypeError, "%s() missing its argument 'word'", function);
    return 0;
  }
  if (!PyUnicode_Check(values[0])) {
    PyErr_Format(PyExc_TypeError, "%s() takes the word as str, not %.100s", function,
                 Py_TYPE(values[0])->tp_name);
    return 0;
  }
  /* The bytes are cached inside the str and last as long as it does. A str with lone surrogates
     has no UTF-8 form and fails here with an exception. */
  out->word = PyUnicode_AsUTF8AndSize(values[0], &out->size);
  if (out->word == NULL)
    return 0;
  /* These defaults hold whatever the pattern file's header states; a caller who wants those
     minimums reads header_minimums and passes them. */
  out->left = 2;
  out->right = 3;
  out->mark = "-";
  out->mark_size = 1;
  if (values[1] != NULL && !take_int(values[1], "left", &out->left))
    return 0;
  if (values[2] != NULL && !take_int(values[2], "right", &out->right))
    return 0;
  if (values[3] != NULL) {
    if (!PyUnicode_Check(values[3])) {
      PyErr_SetString(PyExc_TypeError, "mark must be a str");
      return 0;
    }
    out->mark = PyUnicode_AsUTF8AndSize(values[3], &out->mark_size);
    if (out->mark == NULL)
      return 0;
    /* The C call reads mark up to its NUL, so an embedded one would cut it short: "a\0b" has size
       3 but strlen 1 and is refused. */
    if (out->mark_size < 1 || out->mark_size > HYPHPAT_LONGEST_MARK ||
        (Py_ssize_t)strlen(out->mark) != out->mark_size) {
      PyErr_Format(PyExc_ValueError, "mark must be 1 to %d bytes of UTF-8, no NUL",
                   HYPHPAT_LONGEST_MARK);
      return 0;
    }
  }
  return 1;
}

static PyObject *patterns_hyphenate(PatternsObject *self, PyObject *const *args, Py_ssize_t count,
                                    PyObject *names) {
  WordArguments word;
  char stack_answer[STACK_ANSWER_ROOM];
  char *answer = stack_answer;
  size_t room;
  long length;
  PyObject *result;
  if (!take_word_arguments(args, count, names, 1, "hyphenate", &word))
    return NULL;
  /* The room covers the most hyphens possible plus the NUL: 11 bytes with a one-byte mark need 11
     + 63 + 1 = 75. With such a mark, words of up to 4032 bytes stay on the stack. */
  room = HYPHPAT_ANSWER_ROOM((size_t)word.size, (size_t)word.mark_size);
  if (room > sizeof stack_answer) {
    answer = PyMem_Malloc(room);
    if (answer == NULL)
      return PyErr_NoMemory();
  }
  length = hyphpat_hyphenate(self->patterns, word.word, (size_t)word.size, word.left, word.right,
                             word.mark, answer, room);
  if (length >= 0) {
    /* Decoding copies the bytes into a new str, so the buffer can be released below. The length
       leaves out the NUL. */
    result = PyUnicode_DecodeUTF8(answer, (Py_ssize_t)length, "strict");
  } else {
    raise_code(Py_TYPE(self), (int)length, hyphpat_error_name((int)length));
    result = NULL;
  }
  /* Success and failure both pass here, so a heap buffer is freed either way. */
  if (answer != stack_answer)
    PyMem_Free(answer);
  return result;
}

/* The C call counts characters as Python indexes a str, so the offsets can slice the word
   directly: [2, 6] cuts "hyphenation" into "hy", "phen" and "ation". */
static PyObject *patterns_positions(PatternsObject *self, PyObject *const *args, Py_ssize_t count,
                                    PyObject *names) {
  WordArguments word;
  size_t positions[HYPHPAT_MOST_LETTERS];
  PyObject *list;
  int found;
  int i;
  if (!take_word_arguments(args, count, names, 0, "positions", &word))
    return NULL;
  found = hyphpat_positions(self->patterns, word.word, (size_t)word.size, word.left, word.right,
                            positions, HYPHPAT_MOST_LETTERS);
  if (found < 0) {
    raise_code(Py_TYPE(self), found, hyphpat_error_name(found));
    return NULL;
  }
  list = PyList_New(found);
  if (list == NULL)
    return NULL;
  for (i = 0; i < found; i++) {
    PyObject *position = PyLong_FromSize_t(positions[i]);
    if (position == NULL) {
      /* Slots not yet filled are NULL, which the list's deallocation skips. */
      Py_DECREF(list);
      return NULL;
    }
    /* The list takes over the reference, so position is not released here. */
    PyList_SET_ITEM(list, i, position);
  }
  return list;
}

static PyObject *patterns_header_minimums(PatternsObject *self, void *closure) {
  int left = 2;
  int right = 3;
  (void)closure;
  /* When the header states just one minimum the result is 1 and the other is plain TeX's, so the
     tuple is complete; None means neither is stated. */
  if (hyphpat_header_minimums(self->patterns, &left, &right) <= 0)
    Py_RETURN_NONE;
  return Py_BuildValue("(ii)", left, right);
}

static PyObject *patterns_pattern_count(PatternsObject *self, void *closure) {
  (void)closure;
  return PyLong_FromSize_t(hyphpat_pattern_count(self->patterns));
}

static PyObject *patterns_exception_count(PatternsObject *self, void *closure) {
  (void)closure;
  return PyLong_FromSize_t(hyphpat_exception_count(self->patterns));
}

/* The functions take the fast-call signature, which the flags must match; the cast through void
   (*)(void) only fits them to the table's type. */
static PyMethodDef patterns_methods[] = {
    {"hyphenate", (PyCFunction)(void (*)(void))patterns_hyphenate, METH_FASTCALL | METH_KEYWORDS,
     "hyphenate(word, left=2, right=3, mark='-') -> str\n\n"
     "The word with mark at each hyphen, as TeX hyphenates it with these\n"
     "patterns and minimums: the first run of letters (at most 63), the rest\n"
     "as it stands."},
    {"positions", (PyCFunction)(void (*)(void))patterns_positions, METH_FASTCALL | METH_KEYWORDS,
     "positions(word, left=2, right=3) -> list\n\n"
     "The character offsets in the word in front of which a hyphen goes."},
    {NULL, NULL, 0, NULL}};

/* A NULL setter makes each property read-only. */
static PyGetSetDef patterns_properties[] = {
    {"header_minimums", (getter)patterns_header_minimums, NULL,
     "(left, right) as the pattern source's hyph-utf8 header states them, or None", NULL},
    {"pattern_count", (getter)patterns_pattern_count, NULL, "how many patterns are loaded", NULL},
    {"exception_count", (getter)patterns_exception_count, NULL, "how many exceptions are loaded",
     NULL},
    {NULL, NULL, NULL, NULL, NULL}};

static PyType_Slot patterns_slots[] = {
    {Py_tp_doc,
     "Patterns(path, exceptions=None)\n\n"
     "TeX hyphenation patterns loaded from a hyph-utf8 .pat.txt list, a TeX\n"
     "source with \\patterns and \\hyphenation, or a plain list, and the\n"
     "exceptions of a .hyp.txt list.  Raises OSError for a file that cannot\n"
     "be read and hyphpat.PatternError, naming the file and line, for\n"
     "what TeX would refuse.  Read-only: threads may share one."},
    {Py_tp_new, patterns_new},
    {Py_tp_dealloc, patterns_dealloc},
    {Py_tp_methods, patterns_methods},
    {Py_tp_getset, patterns_properties},
    {0, NULL}};

/* Without Py_TPFLAGS_BASETYPE Python code cannot subclass the type, so the type reaching
   state_of_type is the one module_exec made. */
static PyType_Spec patterns_spec = {"hyphpat.Patterns", sizeof(PatternsObject), 0,
                                    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE, patterns_slots};

/* Runs for each new module object. Making the type from the module ties the two together, which
   state_of_type relies on. */
static int module_exec(PyObject *module) {
  ModuleState *state = (ModuleState *)PyModule_GetState(module);
  PyObject *type = PyType_FromModuleAndSpec(module, &patterns_spec, NULL);
  if (type == NULL)
    return -1;
  if (PyModule_AddObjectRef(module, "Patterns", type) < 0) {
    Py_DECREF(type);
    return -1;
  }
  /* The module holds its own reference by now, so the local one is dropped. */
  Py_DECREF(type);
  /* Being a ValueError, it is also caught by code that handles just that. The state keeps this
     reference and the module's attribute takes another, so raise_code works even if the attribute
     is deleted. */
  state->pattern_error = PyErr_NewExceptionWithDoc(
      "hyphpat.PatternError", "Patterns or exceptions that TeX would refuse: FILE:LINE: what.",
      PyExc_ValueError, NULL);
  if (state->pattern_error == NULL)
    return -1;
  if (PyModule_AddObjectRef(module, "PatternError", state->pattern_error) < 0)
    return -1;
  return PyModule_AddStringConstant(module, "__version__", hyphpat_version());
}

static int module_traverse(PyObject *module, visitproc visit, void *arg) {
  ModuleState *state = (ModuleState *)PyModule_GetState(module);
  Py_VISIT(state->pattern_error);
  return 0;
}

static int module_clear(PyObject *module) {
  ModuleState *state = (ModuleState *)PyModule_GetState(module);
  /* Sets the field to NULL before releasing it, so module_free may clear again after the garbage
     collector has. */
  Py_CLEAR(state->pattern_error);
  return 0;
}

static void module_free(void *module) {
  module_clear((PyObject *)module);
}

static PyModuleDef_Slot module_slots[] = {{Py_mod_exec, module_exec}, {0, NULL}};

/* The state size gives each module object its own ModuleState, so separate interpreters do not
   share one exception object. */
static PyModuleDef hyphpat_module = {
    PyModuleDef_HEAD_INIT, "hyphpat",    "Hyphenation exactly as TeX does it, over libhyphpat.",
    sizeof(ModuleState),   NULL,         module_slots,
    module_traverse,       module_clear, module_free};

/* Returns the definition rather than a finished module; the import system then creates the module
   and runs module_exec through the slot. */
PyMODINIT_FUNC PyInit_hyphpat(void) {
  return PyModuleDef_Init(&hyphpat_module);
}
