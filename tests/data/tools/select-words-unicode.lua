-- Picks the test words of a language whose words may hold letters its patterns never mention,
-- and writes them, one a line.
--
-- usage: texlua select-words-unicode.lua SET DICTIONARY PATTERNS OUTPUT
--   SET is it, es, bg, hi or uk; DICTIONARY a word list, one word a line (a hunspell .dic: its
--   "/" flags are left off); PATTERNS the set's hyph-utf8 .pat.txt.
--
-- Every word consists of letters as a Unicode TeX format has them: characters that
-- UnicodeData.txt gives a general category L* or M*, and the characters of the patterns but
-- digits and "." (for Ukrainian "-" and the apostrophes). A word with any other character is
-- left out, as LuaTeX and TeX82 part there in different ways. The groups: short words, words of
-- the patterns' letters alone (and their upper-case forms), words with a letter that no pattern
-- holds, capitalised words, and for Ukrainian words with "-" and with an apostrophe. The
-- choice is fixed: the words of each group are ordered by the MD5 of SEED, the group's name and
-- the word, and the first ones are taken; each group is written in the byte order of its words.

local SEED = "texdata-2"

local set, dictionary, patterns, output = arg[1], arg[2], arg[3], arg[4]
if not (set and dictionary and patterns and output) then
  io.stderr:write("usage: texlua select-words-unicode.lua SET DICTIONARY PATTERNS OUTPUT\n")
  os.exit(2)
end

-- Reads the lines of a file, LF or CRLF, into a table.
local function read_lines(path)
  local file = assert(io.open(path, "rb"))
  local lines = {}
  for line in file:lines() do
    lines[#lines + 1] = line:gsub("\r$", "")
  end
  file:close()
  return lines
end

local pattern_letters = {} -- code -> true for a character of the patterns but digits and "."
for _, line in ipairs(read_lines(patterns)) do
  for _, code in utf8.codes(line) do
    if not (code >= 48 and code <= 57) and code ~= 46 and code > 32 then
      pattern_letters[code] = true
    end
  end
end
local unicode_letter = {} -- code -> true for L* and M*
local lower_of = {}       -- code -> its simple lower-case mapping
local unicode_data = os.getenv("UNICODE_DATA") or "/usr/share/unicode/UnicodeData.txt"
local range_first
for _, line in ipairs(read_lines(unicode_data)) do
  local fields = {}
  for field in (line .. ";"):gmatch("([^;]*);") do fields[#fields + 1] = field end
  local code = tonumber(fields[1], 16)
  local letter = fields[3]:match("^[LM]") ~= nil
  if fields[2]:match(", First>$") then
    range_first = code
  else
    local first = fields[2]:match(", Last>$") and range_first or code
    if letter then
      for c = first, code do unicode_letter[c] = true end
    end
  end
  if fields[14] ~= "" then lower_of[code] = tonumber(fields[14], 16) end
end

local function is_letter(code) return unicode_letter[code] or pattern_letters[code] end
-- A letter of the patterns, or an upper-case form of one.
local function of_patterns(code)
  return pattern_letters[code] or (lower_of[code] and pattern_letters[lower_of[code]])
end
local function letters_only(word)
  if word == "" or not utf8.len(word) or utf8.len(word) > 63 then return false end
  for _, code in utf8.codes(word) do
    if not is_letter(code) then return false end
  end
  return true
end
local function only_pattern_letters(word)
  for _, code in utf8.codes(word) do
    if not of_patterns(code) then return false end
  end
  return true
end
local function capitalised(word)
  local first = utf8.codepoint(word, 1)
  return lower_of[first] ~= nil and lower_of[first] ~= first
end

local words = {}
for _, line in ipairs(read_lines(dictionary)) do
  local word = line:gsub("/.*$", "")
  if letters_only(word) then words[#words + 1] = word end
end
local chosen = {} -- word -> true for every word already written
local out = {}    -- the output lines in order

-- Takes up to COUNT words that satisfy KEEP and are not chosen yet, in the seeded order, and
-- writes them in byte order.
local function sample(group, count, keep)
  local candidates = {}
  for _, word in ipairs(words) do
    if not chosen[word] and keep(word) then
      candidates[#candidates + 1] = { key = md5.sumhexa(SEED .. ":" .. group .. ":" .. word), word = word }
    end
  end
  table.sort(candidates, function(a, b) return a.key < b.key end)
  local taken = {}
  for i = 1, math.min(count, #candidates) do taken[#taken + 1] = candidates[i].word end
  table.sort(taken)
  for _, word in ipairs(taken) do
    chosen[word] = true
    out[#out + 1] = word
  end
end

local function length(word) return utf8.len(word) end
sample("short", 20, function(w) return length(w) >= 2 and length(w) < 5 end)
sample("pattern-letters", 150, function(w)
  return length(w) >= 5 and only_pattern_letters(w) and not capitalised(w)
end)
sample("other-letters", 150, function(w) return not only_pattern_letters(w) end)
sample("capitalised", 20, function(w) return capitalised(w) end)
if set == "uk" then
  sample("hyphen", 100, function(w) return w:find("-", 1, true) ~= nil end)
  sample("apostrophe", 20, function(w) return w:find("'", 1, true) or w:find("’", 1, true) end)
elseif not (set == "it" or set == "es" or set == "bg" or set == "hi") then
  io.stderr:write("unknown set: " .. set .. "\n")
  os.exit(2)
end

local file = assert(io.open(output, "wb"))
for _, word in ipairs(out) do file:write(word, "\n") end
assert(file:close())
io.stderr:write(string.format("%s: %d words\n", output, #out))
