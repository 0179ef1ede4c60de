// TeX's own layouts of patterns and exceptions: a source with \patterns
// and \hyphenation (INITEX, LuaTeX), and hyph-utf8's pair of plain lists,
// .pat.txt and .hyp.txt (the files that TeX Live's loaders, LuaTeX and
// many converters read).  Each pattern is written as TeX keeps it: its
// letters in lower case, the digits other than 0 between them; what
// stands behind its 63rd character, which TeX passes over but whose
// characters are letters, follows as the source has it, in lower case.
#pragma once

#include <string>

#include "export/engine_table.h"

namespace engine_export {

// Writes the header's lines as "%" comments, "\patterns{", the patterns
// one a line, "}", and, when there are exceptions, "\hyphenation{", the
// exceptions one a line, "}".
void write_tex_source(const EngineTable& table, std::string& out);

// Writes the header's lines as "%" comments, as hyph-utf8 keeps them beside
// its lists (.lic.txt): the lists themselves hold patterns and words alone,
// since LuaTeX takes every item of them as one, a comment's words too.
void write_header_comments(const EngineTable& table, std::string& out);

// Writes the patterns, one a line.
void write_pattern_list(const EngineTable& table, std::string& out);

// Writes the exceptions, one a line, a "-" at each hyphen.
void write_exception_list(const EngineTable& table, std::string& out);

// Writes one exception so, and its line end.
void write_exception(const EngineTable& table, const EngineEntry& exception, std::string& out);

}  // namespace engine_export
