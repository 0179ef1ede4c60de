// A libhyphen dictionary (the hyph_*.dic of LibreOffice, Scribus, pyphen)
// that answers as TeX does.
//
// libhyphen walks the dotted word through an automaton whose states are
// the beginnings of its patterns, and at each character applies the digits
// of the one state it is in: the longest end of the text read that begins
// a pattern.  Unlike TeX it applies no shorter pattern that ends there
// too, nor one that ended inside a longer beginning.  So every such
// beginning is written as a pattern of its own carrying the digits of all
// the patterns it ends with; then each digit TeX finds is applied where
// its pattern ends.  A digit that a pattern ending earlier inside the same
// beginning gives already, or outweighs, is left out.
//
// An exception becomes the pattern of its whole word between dots, whose
// digits outweigh every pattern's: odd where it has a hyphen, even where
// it has none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/engine_table.h"
#include "tex_rules/tex_patterns.h"

namespace engine_export {

// An exception that cannot be written so that libhyphen answers as TeX.
struct EngineProblem {
  std::uint32_t line;
  bool in_exception_file;
  std::string message;
};

// Writes the dictionary of table with the given minimums into out: the
// "UTF-8" line, LEFTHYPHENMIN and RIGHTHYPHENMIN, the header's lines as "%"
// comments, then the patterns, one a line.  Returns false, with out empty
// and every problem recorded, when an exception cannot be written.
bool make_libhyphen_dic(const EngineTable& table, tex_rules::TexMinimums minimums, std::string& out,
                        std::vector<EngineProblem>& problems);

}  // namespace engine_export
