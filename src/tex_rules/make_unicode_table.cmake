# Writes the character table of unicode.cpp from Unicode's UnicodeData.txt:
# the simple lower-case mappings, the ranges of code points that Unicode
# calls letters or marks (general category L* or M*), and the ranges of its
# separators (Z*).  Run as: cmake -DUNICODE_DATA=... -DOUTPUT=... -P.
if(NOT EXISTS "${UNICODE_DATA}")
  message(FATAL_ERROR "${UNICODE_DATA} not found (Debian package unicode-data)")
endif()
file(STRINGS "${UNICODE_DATA}" lines)

# Adds the code points first to code to the ranges of a kind (letter or
# space), joined to its last range where they follow it.
macro(add_to_ranges kind)
  math(EXPR next "${${kind}_last} + 1")
  if(first EQUAL next)
    set(${kind}_last ${code})
  else()
    if(${kind}_first GREATER_EQUAL 0)
      string(APPEND ${kind}_ranges "    {${${kind}_first}, ${${kind}_last}},\n")
    endif()
    set(${kind}_first ${first})
    set(${kind}_last ${code})
  endif()
endmacro()

set(mappings "")
set(letter_ranges "")
set(letter_first -1)
set(letter_last -2)
set(space_ranges "")
set(space_first -1)
set(space_last -2)
set(block_first -1)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9A-F]+);([^;]*);([A-Z][a-z]);[^;]*;[^;]*;[^;]*;[^;]*;[^;]*;[^;]*;[^;]*;[^;]*;[^;]*;[^;]*;([0-9A-F]*);")
    message(FATAL_ERROR "unexpected line in ${UNICODE_DATA}: ${line}")
  endif()
  set(hex ${CMAKE_MATCH_1})
  set(name "${CMAKE_MATCH_2}")
  set(category ${CMAKE_MATCH_3})
  set(lower ${CMAKE_MATCH_4})
  math(EXPR code "0x${hex}")
  if(lower)
    string(APPEND mappings "    {0x${hex}, 0x${lower}},\n")
  endif()
  # A range of many code points is given by its first and last line.
  if(name MATCHES ", First>$")
    set(block_first ${code})
    continue()
  endif()
  set(first ${code})
  if(name MATCHES ", Last>$")
    set(first ${block_first})
  endif()
  if(category MATCHES "^[LM]")
    add_to_ranges(letter)
  elseif(category MATCHES "^Z")
    add_to_ranges(space)
  endif()
endforeach()
string(APPEND letter_ranges "    {${letter_first}, ${letter_last}},\n")
string(APPEND space_ranges "    {${space_first}, ${space_last}},\n")
file(WRITE "${OUTPUT}.new"
  "// Generated from UnicodeData.txt by make_unicode_table.cmake.\n"
  "// Simple lower-case mappings: a code point and its lower-case form.\n"
  "constexpr CaseMapping kLowercaseMappings[] = {\n${mappings}};\n"
  "// Letters and marks (L*, M*), in ranges of first and last.\n"
  "constexpr CodePointRange kLetterOrMarkRanges[] = {\n${letter_ranges}};\n"
  "// Separators (Z*), in ranges of first and last.\n"
  "constexpr CodePointRange kSeparatorRanges[] = {\n${space_ranges}};\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
