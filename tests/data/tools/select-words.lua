-- Picks the test words of one set from a system word list and writes them, one a line.
--
-- usage: texlua select-words.lua SET DICTIONARY OUTPUT [PATTERNS]
--   SET is en-us, en-us-all, de or fr; PATTERNS (a hyph-utf8 .pat.txt) is needed for de and fr,
--   whose words must consist of letters of the patterns (or their upper-case forms).
--
-- The choice is fixed: the words of each group are ordered by the MD5 of SEED, the group's
-- name and the word, and the first ones are taken. The same word list gives the same words
-- with any Lua and on any machine. Each group is written in the byte order of its words.

local SEED = "texdata-1"

local set, dictionary, output, patterns = arg[1], arg[2], arg[3], arg[4]
if not (set and dictionary and output) then
  io.stderr:write("usage: texlua select-words.lua SET DICTIONARY OUTPUT [PATTERNS]\n")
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

-- Returns the number of characters of a UTF-8 string.
local function length(word)
  return utf8.len(word)
end

local words = read_lines(dictionary)
local chosen = {} -- word -> true for every word already written
local out = {}    -- the output lines in order

-- Appends words as they are (hand-made or fixed groups), skipping repeats.
local function add(list)
  for _, word in ipairs(list) do
    if not chosen[word] then
      chosen[word] = true
      out[#out + 1] = word
    end
  end
end

-- Takes up to COUNT words that satisfy KEEP and are not chosen yet, in the seeded order.
local function sample(group, count, keep)
  local candidates = {}
  for _, word in ipairs(words) do
    if not chosen[word] and keep(word) then
      candidates[#candidates + 1] = { key = md5.sumhexa(SEED .. ":" .. group .. ":" .. word), word = word }
    end
  end
  table.sort(candidates, function(a, b) return a.key < b.key end)
  local taken = {}
  for i = 1, math.min(count, #candidates) do
    taken[#taken + 1] = candidates[i].word
  end
  table.sort(taken)
  return taken
end

-- Joins sampled words until the result has more than LIMIT letters; CUT, if given, is its length.
local function joined(group, limit, keep, cut)
  local parts = sample(group, 40, keep)
  local word = ""
  for _, part in ipairs(parts) do
    if #word > limit then break end
    word = word .. part
  end
  if cut then word = word:sub(1, cut) end
  return word
end

local function matches(pattern) return function(word) return word:match(pattern) ~= nil end end

if set == "en-us" then
  local exceptions = {
    "associate", "associates", "declination", "obligatory", "philanthropic", "present",
    "presents", "project", "projects", "reciprocity", "recognizance", "reformation",
    "retribution", "table",
  }
  add(exceptions)
  for _, word in ipairs(exceptions) do add({ word:sub(1, 1):upper() .. word:sub(2) }) end
  add({ "TABLE", "table's", "Table's", "project's", "reformation's" })
  add({ "hyphenation", "Hyphenation", "HYPHENATION", "hyphenation's", "(hyphenation",
        "hyphenation)", "hyph3nation", "((table", "ta'ble" })
  local lower = matches("^[a-z]+$")
  add(sample("short", 30, function(w) return w:match("^[a-z]+$") and #w >= 2 and #w < 5 end))
  add(sample("short-capitalised", 10, function(w) return w:match("^[A-Z][a-z]+$") and #w < 5 end))
  add(sample("lower", 200, function(w) return lower(w) and #w >= 5 end))
  add(sample("capitalised", 50, function(w) return w:match("^[A-Z][a-z]+$") and #w >= 5 end))
  add(sample("all-capitals", 10, function(w) return w:match("^[A-Z][A-Z]+$") ~= nil end))
  add(sample("apostrophe-s", 50, matches("^[A-Za-z]+'s$")))
  -- Longer than TeX82 takes (63 letters): words joined, some cut to the limit and one past it.
  for i = 1, 5 do add({ joined("long-" .. i, 63, lower) }) end
  add({ joined("long-63", 63, lower, 63), joined("long-64", 63, lower, 64) })
  local capital = joined("long-capitalised", 63, lower)
  add({ capital:sub(1, 1):upper() .. capital:sub(2), joined("long-apostrophe", 63, lower) .. "'s" })
elseif set == "en-us-all" then
  for _, word in ipairs(words) do
    if word:match("^[a-z]+$") then add({ word }) end
  end
else
  -- The letters: every character of the patterns but digits and dots, and their upper-case
  -- forms by Unicode's simple case mapping (read from UnicodeData.txt).
  assert(patterns, "the set " .. set .. " needs its pattern file")
  local letters = {}  -- code -> true for a letter of the patterns, "upper" for an upper-case form
  local upper_of = {} -- letter -> its simple upper-case mapping
  for _, line in ipairs(read_lines(patterns)) do
    for _, code in utf8.codes(line) do
      if not (code >= 48 and code <= 57) and code ~= 46 and code > 32 then letters[code] = true end
    end
  end
  local unicode_data = os.getenv("UNICODE_DATA") or "/usr/share/unicode/UnicodeData.txt"
  for _, line in ipairs(read_lines(unicode_data)) do
    local fields = {}
    for field in (line .. ";"):gmatch("([^;]*);") do fields[#fields + 1] = field end
    local code = tonumber(fields[1], 16)
    local lower = fields[14] ~= "" and tonumber(fields[14], 16)
    local upper = fields[13] ~= "" and tonumber(fields[13], 16)
    if lower and letters[lower] == true and not letters[code] then letters[code] = "upper" end
    if upper and letters[code] == true then
      upper_of[code] = upper
      if not letters[upper] then letters[upper] = "upper" end
    end
  end
  local function letters_only(word)
    if not utf8.len(word) then return false end
    for _, code in utf8.codes(word) do
      if not letters[code] then return false end
    end
    return true
  end
  local function has_upper(word)
    for _, code in utf8.codes(word) do
      if letters[code] == "upper" then return true end
    end
    return false
  end
  local function capitalised(word)
    local first = utf8.codepoint(word, 1)
    return letters[first] == "upper" and not has_upper(word:sub(utf8.offset(word, 2)))
  end
  local function plain(w) return letters_only(w) and not has_upper(w) end
  local function short(w) return letters_only(w) and length(w) >= 2 and length(w) < 5 end
  if set == "de" then
    add(sample("short", 20, short))
    add(sample("lower", 100, function(w) return plain(w) and length(w) >= 5 end))
    add(sample("nouns", 80, function(w)
      return letters_only(w) and capitalised(w) and length(w) >= 5 and length(w) < 12
    end))
    add(sample("compounds", 80, function(w)
      return letters_only(w) and capitalised(w) and length(w) >= 14
    end))
    add(sample("umlaut-eszett", 60, function(w)
      return letters_only(w) and w:find("[äöüßÄÖÜ]") ~= nil
    end))
    add(sample("umlaut-capital", 10, function(w) return letters_only(w) and w:find("^[ÄÖÜ]") end))
    add(sample("all-capitals", 5, function(w)
      return letters_only(w) and length(w) >= 3 and not w:find("[a-zäöüß]")
    end))
  elseif set == "fr" then
    local accented = "[àâçèéêëîïôùûüÿœæ]"
    add(sample("short", 20, function(w) return short(w) and not w:find("'") end))
    add(sample("lower", 180, function(w)
      return plain(w) and length(w) >= 5 and not w:find("'") and not w:find(accented)
    end))
    add(sample("accented", 80, function(w)
      return plain(w) and length(w) >= 5 and w:find(accented) ~= nil
    end))
    add(sample("apostrophe", 25, function(w)
      return letters_only(w) and w:find("'") and length(w) >= 3
    end))
    -- Elided forms as they stand in text (l'homme), made of the list's own words: an elided
    -- article or pronoun of the list and a word starting with a vowel or h; some are written
    -- with the typographic apostrophe, which the patterns hold too.
    local elisions = { "c'", "d'", "j'", "l'", "m'", "n'", "s'", "t'", "qu'" }
    local vowel_words = sample("elided", 30, function(w)
      return plain(w) and length(w) >= 4 and w:find("^[aeiouhéèêâîôû]") and not w:find("'")
    end)
    for i, word in ipairs(vowel_words) do
      local elided = elisions[(i - 1) % #elisions + 1] .. word
      if i > 20 then elided = elided:gsub("'", "’") end
      add({ elided })
    end
    add({ "l'homme", "l’homme", "aujourd’hui" })
    -- Capitalised forms (the list holds none), to try the case mapping of accented letters.
    local capitalise = sample("capitalised", 15, function(w)
      return plain(w) and length(w) >= 5 and not w:find("'")
    end)
    for _, word in ipairs(capitalise) do
      local first = utf8.codepoint(word, 1)
      add({ utf8.char(upper_of[first] or first) .. word:sub(utf8.offset(word, 2)) })
    end
    add({ "École", "Élève", "ÉLÈVE", "Œuvre" })
  else
    io.stderr:write("unknown set: " .. set .. "\n")
    os.exit(2)
  end
end

local file = assert(io.open(output, "wb"))
for _, word in ipairs(out) do file:write(word, "\n") end
assert(file:close())
io.stderr:write(string.format("%s: %d words\n", output, #out))
