// check --libhyphen: what libhyphen makes of a .dic, compiler style, and
// the places where its matching parts from TeX's because a pattern inside
// another is missing from it.
#include <string>
#include <string_view>

#include "hyphpat/dic_rules.h"
#include "libhyphen_rules/dic_charsets.h"
#include "sources/diagnostics.h"

using namespace libhyphen_rules;
using namespace sources;

namespace {

// A message in the file's charset, as UTF-8.
std::string as_utf8(const DicFile& file, std::string_view text) {
  if (!file.charset.known || file.charset.utf8)
    return std::string(text);
  std::string out(text.size() * 3, '\0');
  out.resize(dic_decode(file.charset, text, out.data()));
  return out;
}

// Whether the values of longer, standing at its end, are each at least
// those of shorter, a suffix of it.
bool covers(const DicLevel& level, const DicMatch& longer, const DicMatch& shorter) {
  std::string_view big =
      std::string_view(level.digits).substr(longer.digits_offset, longer.digits_length);
  std::string_view small =
      std::string_view(level.digits).substr(shorter.digits_offset, shorter.digits_length);
  for (std::size_t k = 1; k <= small.size(); k++) {
    char mine = k <= big.size() ? big[big.size() - k] : '0';
    if (mine < small[small.size() - k])
      return false;
  }
  return true;
}

// The string a state spells, from the root.
std::string state_text(const DicLevel& level, const std::vector<std::uint32_t>& parent,
                       const std::vector<unsigned char>& byte, std::uint32_t state) {
  std::string text;
  for (std::uint32_t s = state; s != 0; s = parent[s])
    text.insert(text.begin(), static_cast<char>(byte[s]));
  (void)level;
  return text;
}

// Reports each state whose string holds a pattern at its end that
// libhyphen does not apply there: the state's own pattern does not carry
// its values.  Returns the count of such places.
std::size_t check_sub_patterns(const DicFile& file, const DicLevel& level,
                               Diagnostics& diagnostics) {
  std::vector<std::uint32_t> parent(level.states.size(), 0);
  std::vector<unsigned char> byte(level.states.size(), 0);
  for (std::uint32_t s = 0; s < level.states.size(); s++) {
    const DicState& state = level.states[s];
    for (std::uint32_t t = 0; t < state.transition_count; t++) {
      const DicTransition& to = level.transitions[state.first_transition + t];
      parent[to.target] = s;
      byte[to.target] = to.byte;
    }
  }
  std::size_t places = 0;
  for (std::uint32_t s = 1; s < level.states.size(); s++) {
    const DicState& state = level.states[s];
    for (std::int32_t f = state.fallback; f > 0;
         f = level.states[static_cast<std::size_t>(f)].fallback) {
      const DicState& suffix = level.states[static_cast<std::size_t>(f)];
      if (suffix.match < 0)
        continue;
      const DicMatch& inner = level.matches[static_cast<std::size_t>(suffix.match)];
      if (inner.digits_length == 0)
        continue;
      if (state.match >= 0 &&
          covers(level, level.matches[static_cast<std::size_t>(state.match)], inner))
        continue;
      places++;
      std::string outer = as_utf8(file, state_text(level, parent, byte, s));
      std::string text = as_utf8(file, dic_pattern_text(level, inner));
      std::string message = "'";
      message += text;
      message += "' is not applied where a word holds '";
      message += outer;
      message += "': libhyphen applies there only ";
      if (state.match >= 0) {
        message += "the pattern '";
        message += as_utf8(
            file, dic_pattern_text(level, level.matches[static_cast<std::size_t>(state.match)]));
        message += "', whose values do not carry it";
      } else {
        message += "what that state holds, nothing";
      }
      message += " (TeX applies both; substrings.pl adds the missing values)";
      add_warning(diagnostics, inner.line, message);
    }
  }
  return places;
}

}  // namespace

int check_dic_file(std::string_view bytes, Diagnostics& diagnostics) {
  static DicFile file;
  if (!read_dic_file(bytes, file)) {
    add_error(diagnostics, 0, "an empty file: a .dic starts with its charset's name");
    return 1;
  }
  for (const DicNote& note : file.notes) {
    bool error = note.kind == DicNoteKind::unknown_charset ||
                 note.kind == DicNoteKind::no_charset || note.kind == DicNoteKind::malformed;
    std::string text = as_utf8(file, note.message);
    if (error) {
      add_error(diagnostics, note.line, text);
    } else {
      add_warning(diagnostics, note.line, text);
    }
  }
  std::size_t places = 0;
  for (int number = file.next_level ? 0 : 1; number < 2; number++)
    places += check_sub_patterns(file, file.levels[number], diagnostics);
  if (file.pattern_count == 0)
    add_warning(diagnostics, 0, "no pattern: libhyphen hyphenates no word");
  if (places > 0) {
    add_warning(diagnostics, 0,
                std::to_string(places) +
                    " places where libhyphen's answers differ from TeX's: a pattern inside a "
                    "longer string of the automaton is not applied there");
  }
  return diagnostics.errors > 0 ? 1 : 0;
}
