// Expanding TeX's patterns and exceptions into a libhyphen dictionary.
#include "export/libhyphen_dic.h"

#include <algorithm>
#include <cstring>

#include "export/tex_layouts.h"

using namespace tex_rules;

namespace engine_export {

namespace {

constexpr std::uint32_t kNoNode = 0xFFFFFFFF;
// The most characters of an entry: an exception's 63 letters and its dots.
constexpr int kMostCharacters = kTexWordLetters + 2;
// libhyphen reads a line in pieces of 99 bytes, each as a line of its
// own: the rest of a longer comment would be a pattern.  A comment's text
// keeps within a piece with its "%" and line end.
constexpr std::size_t kLongestComment = 97;

// One beginning of a pattern, in a trie over its UTF-8 bytes.
struct DicNode {
  std::uint32_t first_child;   // kNoNode for none; siblings in rising order of byte
  std::uint32_t next_sibling;  // kNoNode for the last
  std::uint32_t fail;          // the node of the longest proper end that is a node too
  std::uint32_t own;           // this pattern's values in own_values, plus one; 0 for none
  std::uint32_t outputs;       // this beginning's merged digits in outputs
  std::uint8_t byte;
  std::uint8_t characters;  // whole characters from the root
  bool whole;               // the node ends a character
};

// A merged digit: its value and how many characters in front of the
// beginning's end its gap lies.
struct DicDigit {
  std::uint8_t back;
  std::uint8_t value;
};

// The trie and what hangs from it.  Node 0 is the root; outputs holds
// lists of digits ended by value 0, entry 0 the empty list.
struct DicTrie {
  std::vector<DicNode> nodes;
  std::vector<std::uint8_t> own_values;  // characters + 1 values for each pattern
  std::vector<DicDigit> outputs;
};

void add_entry(DicTrie& trie, std::string_view text, const std::uint8_t* values);
std::uint32_t find_child(const DicTrie& trie, std::uint32_t node, std::uint8_t byte);
std::uint32_t add_child(DicTrie& trie, std::uint32_t node, std::uint8_t byte);
void link_trie(DicTrie& trie);
void match_word(const DicTrie& trie, std::string_view text, std::uint8_t* values);
bool exception_values(const DicTrie& trie, const EngineTable& table, const EngineEntry& exception,
                      std::string& dotted, std::uint8_t* values,
                      std::vector<EngineProblem>& problems);
void write_comments(const std::vector<std::string>& header, std::string& out);
void write_patterns(const DicTrie& trie, std::string& out);
void write_line(std::string_view path, const std::uint32_t* character_ends, int characters,
                const std::uint8_t* values, std::string& out);

}  // namespace

bool make_libhyphen_dic(const EngineTable& table, TexMinimums minimums, std::string& out,
                        std::vector<EngineProblem>& problems) {
  out.clear();
  DicTrie trie;
  trie.nodes.push_back({kNoNode, kNoNode, 0, 0, 0, 0, 0, true});
  for (const EngineEntry& pattern : table.patterns)
    add_entry(trie, engine_text(table, pattern), table.values.data() + pattern.value_begin);
  link_trie(trie);

  // The exceptions are weighed against the patterns alone, then join them.
  std::vector<std::string> dotted(table.exceptions.size());
  std::vector<std::uint8_t> values;
  bool fine = true;
  for (std::size_t e = 0; e < table.exceptions.size(); e++) {
    std::uint8_t weighed[kMostCharacters + 1] = {};
    fine = exception_values(trie, table, table.exceptions[e], dotted[e], weighed, problems) && fine;
    values.insert(values.end(), weighed, weighed + table.exceptions[e].characters + 3);
  }
  if (!fine)
    return false;
  std::size_t at = 0;
  for (std::size_t e = 0; e < table.exceptions.size(); e++) {
    add_entry(trie, dotted[e], values.data() + at);
    at += table.exceptions[e].characters + 3;
  }
  link_trie(trie);

  out = "UTF-8\nLEFTHYPHENMIN " + std::to_string(minimums.left) + "\nRIGHTHYPHENMIN " +
        std::to_string(minimums.right) + "\n";
  write_comments(table.header, out);
  write_patterns(trie, out);
  return true;
}

namespace {

// Adds an entry's bytes to the trie with its values, characters + 1 of
// them; an entry of the same characters as one there already gets the
// larger value at each gap.
void add_entry(DicTrie& trie, std::string_view text, const std::uint8_t* values) {
  std::uint32_t node = 0;
  int characters = 0;
  for (std::size_t at = 0; at < text.size(); at++) {
    auto byte = static_cast<std::uint8_t>(text[at]);
    std::uint32_t next = find_child(trie, node, byte);
    if (next == kNoNode)
      next = add_child(trie, node, byte);
    node = next;
    // The byte ends a character when the next is none of its continuation.
    bool whole = at + 1 == text.size() || (static_cast<std::uint8_t>(text[at + 1]) & 0xC0) != 0x80;
    characters += whole ? 1 : 0;
    trie.nodes[node].whole = whole;
    trie.nodes[node].characters = static_cast<std::uint8_t>(characters);
  }
  DicNode& end = trie.nodes[node];
  if (end.own == 0) {
    end.own = static_cast<std::uint32_t>(trie.own_values.size()) + 1;
    trie.own_values.insert(trie.own_values.end(), values, values + characters + 1);
    return;
  }
  std::uint8_t* kept = trie.own_values.data() + end.own - 1;
  for (int k = 0; k <= characters; k++)
    kept[k] = std::max(kept[k], values[k]);
}

// The child of node for byte, or kNoNode.
std::uint32_t find_child(const DicTrie& trie, std::uint32_t node, std::uint8_t byte) {
  for (std::uint32_t child = trie.nodes[node].first_child; child != kNoNode;
       child = trie.nodes[child].next_sibling) {
    if (trie.nodes[child].byte >= byte)
      return trie.nodes[child].byte == byte ? child : kNoNode;
  }
  return kNoNode;
}

// Adds node's child for byte, in its place among the siblings.
std::uint32_t add_child(DicTrie& trie, std::uint32_t node, std::uint8_t byte) {
  auto child = static_cast<std::uint32_t>(trie.nodes.size());
  std::uint32_t before = kNoNode;
  std::uint32_t after = trie.nodes[node].first_child;
  while (after != kNoNode && trie.nodes[after].byte < byte) {
    before = after;
    after = trie.nodes[after].next_sibling;
  }
  // Linked once it is in the table, which may move as it grows.
  trie.nodes.push_back({kNoNode, after, 0, 0, 0, byte, 0, false});
  (before == kNoNode ? trie.nodes[node].first_child : trie.nodes[before].next_sibling) = child;
  return child;
}

// Gives every node its failure link and the digits of every pattern that
// it ends with, breadth first, so that a node's ends are done before it.
void link_trie(DicTrie& trie) {
  trie.outputs.assign(1, {0, 0});
  std::vector<std::uint32_t> queue{0};
  std::uint8_t best[kMostCharacters + 1];
  for (std::size_t next = 0; next < queue.size(); next++) {
    std::uint32_t parent = queue[next];
    for (std::uint32_t node = trie.nodes[parent].first_child; node != kNoNode;
         node = trie.nodes[node].next_sibling) {
      queue.push_back(node);
      DicNode& entry = trie.nodes[node];
      std::uint32_t fail = 0;
      if (parent != 0) {
        for (std::uint32_t f = trie.nodes[parent].fail;; f = trie.nodes[f].fail) {
          std::uint32_t found = find_child(trie, f, entry.byte);
          if (found != kNoNode) {
            fail = found;
            break;
          }
          if (f == 0)
            break;
        }
      }
      entry.fail = fail;
      entry.outputs = trie.nodes[fail].outputs;
      if (entry.own == 0)
        continue;
      int characters = entry.characters;
      std::fill(best, best + characters + 1, 0);
      for (const DicDigit* d = trie.outputs.data() + entry.outputs; d->value != 0; d++)
        best[d->back] = d->value;
      const std::uint8_t* own = trie.own_values.data() + entry.own - 1;
      for (int k = 0; k <= characters; k++)
        best[characters - k] = std::max(best[characters - k], own[k]);
      entry.outputs = static_cast<std::uint32_t>(trie.outputs.size());
      for (int back = 0; back <= characters; back++) {
        if (best[back] != 0)
          trie.outputs.push_back({static_cast<std::uint8_t>(back), best[back]});
      }
      trie.outputs.push_back({0, 0});
    }
  }
}

// Writes the header's lines as "%" comments, each cut into pieces that
// libhyphen reads whole: behind the last space that fits, else behind the
// last whole character.
void write_comments(const std::vector<std::string>& header, std::string& out) {
  for (std::string_view rest : header) {
    for (;;) {
      out += '%';
      if (rest.size() <= kLongestComment) {
        out += rest;
        out += '\n';
        break;
      }
      std::size_t cut = rest.rfind(' ', kLongestComment);
      if (cut == std::string_view::npos || cut == 0) {
        cut = kLongestComment;
        while (cut > 1 && (static_cast<std::uint8_t>(rest[cut]) & 0xC0) == 0x80)
          cut--;
      }
      out += rest.substr(0, cut);
      out += '\n';
      rest.remove_prefix(cut);
    }
  }
}

// Puts into values (one for each gap of text, zero at the start) the
// largest digit that the patterns give there, as TeX finds them.
void match_word(const DicTrie& trie, std::string_view text, std::uint8_t* values) {
  std::uint32_t state = 0;
  int characters = 0;
  for (std::size_t at = 0; at < text.size(); at++) {
    auto byte = static_cast<std::uint8_t>(text[at]);
    std::uint32_t next = find_child(trie, state, byte);
    while (next == kNoNode && state != 0) {
      state = trie.nodes[state].fail;
      next = find_child(trie, state, byte);
    }
    state = next == kNoNode ? 0 : next;
    if (at + 1 < text.size() && (static_cast<std::uint8_t>(text[at + 1]) & 0xC0) == 0x80)
      continue;
    characters++;
    for (const DicDigit* d = trie.outputs.data() + trie.nodes[state].outputs; d->value != 0; d++) {
      int gap = characters - d->back;
      values[gap] = std::max(values[gap], d->value);
    }
  }
}

// Makes the dotted word of an exception and the values of its pattern:
// at each gap between letters the least value, not below what the
// patterns give there, that is odd where the exception has a hyphen and
// even where it has none.  Records a problem and returns false when the
// patterns give 9 where it has none.
bool exception_values(const DicTrie& trie, const EngineTable& table, const EngineEntry& exception,
                      std::string& dotted, std::uint8_t* values,
                      std::vector<EngineProblem>& problems) {
  std::string_view letters = engine_text(table, exception);
  dotted.reserve(letters.size() + 2);
  dotted.assign(1, '.');
  dotted.append(letters);
  dotted += '.';
  std::uint8_t given[kMostCharacters + 1] = {};
  match_word(trie, dotted, given);
  const std::uint8_t* hyphens = table.values.data() + exception.value_begin;
  int n = static_cast<int>(exception.characters);
  // Gap j + 1 of the dotted word lies behind its letter j.
  std::fill(values, values + n + 3, 0);
  std::size_t letter_end = 0;
  for (int j = 1; j < n; j++) {
    letter_end++;
    while (letter_end < letters.size() &&
           (static_cast<std::uint8_t>(letters[letter_end]) & 0xC0) == 0x80)
      letter_end++;
    std::uint8_t value = given[j + 1];
    bool hyphen = hyphens[j] != 0;
    if ((value % 2 == 1) != hyphen)
      value++;
    if (value > 9) {
      std::string shown;
      write_exception(table, exception, shown);
      shown.pop_back();
      problems.push_back({exception.line, exception.from_exception_file,
                          "the exception '" + shown + "' has no hyphen after '" +
                              std::string(letters.substr(0, letter_end)) +
                              "', where the patterns give 9: no libhyphen value outweighs it"});
      return false;
    }
    values[j + 1] = value;
  }
  return true;
}

// Writes, one a line and in the trie's order, each beginning that brings
// a digit no pattern ending earlier inside it gives already.
void write_patterns(const DicTrie& trie, std::string& out) {
  // For each depth in characters: the largest digit at each gap of every
  // pattern inside the beginning up to there, and where the character ends
  // in path.
  std::uint8_t inside[kMostCharacters + 1][kMostCharacters + 1];
  std::uint32_t character_ends[kMostCharacters + 1] = {};
  std::uint8_t kept[kMostCharacters + 1];
  std::memset(inside[0], 0, sizeof inside[0]);
  std::string path;
  struct Frame {
    std::uint32_t node;
    std::uint32_t next_child;
  };
  std::vector<Frame> stack{{0, trie.nodes[0].first_child}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next_child == kNoNode) {
      stack.pop_back();
      if (!path.empty())
        path.pop_back();
      continue;
    }
    std::uint32_t node = frame.next_child;
    frame.next_child = trie.nodes[node].next_sibling;
    stack.push_back({node, trie.nodes[node].first_child});
    const DicNode& entry = trie.nodes[node];
    path += static_cast<char>(entry.byte);
    if (!entry.whole)
      continue;
    int c = entry.characters;
    character_ends[c] = static_cast<std::uint32_t>(path.size());
    std::memcpy(inside[c], inside[c - 1], static_cast<std::size_t>(c));
    inside[c][c] = 0;
    std::fill(kept, kept + c + 1, 0);
    bool any = false;
    for (const DicDigit* d = trie.outputs.data() + entry.outputs; d->value != 0; d++) {
      int gap = c - d->back;
      if (gap < c && d->value <= inside[c - 1][gap])
        continue;
      inside[c][gap] = d->value;
      kept[gap] = d->value;
    }
    // No hyphen goes in front of a word's first letter or behind its last.
    if (path[0] == '.' && c > 1)
      kept[1] = 0;
    if (path.back() == '.' && c > 1)
      kept[c - 1] = 0;
    for (int g = 0; g <= c; g++)
      any = any || kept[g] != 0;
    if (any)
      write_line(path, character_ends, c, kept, out);
  }
}

// Writes the beginning in path, of the given characters, with its values.
void write_line(std::string_view path, const std::uint32_t* character_ends, int characters,
                const std::uint8_t* values, std::string& out) {
  for (int k = 0; k < characters; k++) {
    if (values[k] != 0)
      out += static_cast<char>('0' + values[k]);
    out.append(path.substr(character_ends[k], character_ends[k + 1] - character_ends[k]));
  }
  if (values[characters] != 0)
    out += static_cast<char>('0' + values[characters]);
  out += '\n';
}

}  // namespace

}  // namespace engine_export
