-- Asks LuaTeX's hyphenation (its Lua "lang" library) for the hyphens of a word list.
--
-- Run inside LuaTeX by luatex-answers.sh, which passes the arguments in the environment:
--   ANSWERS_PATTERNS    a pattern list, one pattern a line (hyph-utf8's .pat.txt layout)
--   ANSWERS_EXCEPTIONS  an exception list, one word a line with "-" at each hyphen, or empty
--   ANSWERS_WORDS       the words, one a line, UTF-8
--   ANSWERS_LEFT, ANSWERS_RIGHT  the left and right minimum
--   ANSWERS_OUTPUT      where the answers go, one word a line
--   ANSWERS_UNICODE     UnicodeData.txt, for the upper-case forms of the letters
--   ANSWERS_ALL_LETTERS "1": every character that UnicodeData.txt calls a letter or a mark
--                       (general category L* or M*) is a letter too, as LaTeX's Unicode formats
--                       give each an \lccode: its hyphenation code is its simple lower-case
--                       mapping, or itself
--   ANSWERS_EXHYPHENCHAR  when set, LuaTeX's \exhyphenchar: -1 makes "-" a character like any
--                       other, a letter where the patterns hold it (by default LuaTeX leaves a
--                       word that holds its \exhyphenchar unhyphenated)
--
-- The letters are the characters of the patterns but digits and "."; each gets its own
-- hyphenation code, and each of its upper-case forms (by Unicode's simple case mapping, both
-- ways) gets the letter's code. Each word becomes glyph nodes of the character subtype, in a
-- font whose hyphen character is "-", between two glue nodes; lang.hyphenate inserts the
-- discretionaries, and the answer is the word with a "-" at each of them.

-- Stops with a message.
local function fail(message)
  texio.write_nl("term and log", "luatex-answers: " .. message)
  io.stderr:write("luatex-answers: " .. message .. "\n")
  os.exit(1)
end

-- Reads the lines of a file into a table, without their line ends.
local function read_lines(path)
  local file = io.open(path, "rb") or fail("cannot read " .. path)
  local lines = {}
  for line in file:lines() do
    lines[#lines + 1] = line:gsub("\r$", "")
  end
  file:close()
  return lines
end

local function setting(name)
  return os.getenv("ANSWERS_" .. name) or fail("ANSWERS_" .. name .. " is not set")
end

local patterns = read_lines(setting("PATTERNS"))
local exceptions_path = setting("EXCEPTIONS")
local words = read_lines(setting("WORDS"))
local left, right = tonumber(setting("LEFT")), tonumber(setting("RIGHT"))

if os.getenv("ANSWERS_EXHYPHENCHAR") then tex.exhyphenchar = tonumber(setting("EXHYPHENCHAR")) end
local language = lang.new()
local letters = {} -- code -> true for every letter of the patterns
for _, line in ipairs(patterns) do
  if not utf8.len(line) then fail("invalid UTF-8 in the patterns: " .. line) end
  for _, code in utf8.codes(line) do
    if not (code >= 48 and code <= 57) and code ~= 46 and code > 32 then letters[code] = true end
  end
end
local hjcodes = {} -- code -> hyphenation code given to it
for code in pairs(letters) do hjcodes[code] = code end
for _, line in ipairs(read_lines(setting("UNICODE"))) do
  local fields = {}
  for field in (line .. ";"):gmatch("([^;]*);") do fields[#fields + 1] = field end
  local code = tonumber(fields[1], 16)
  local upper = fields[13] ~= "" and tonumber(fields[13], 16)
  local lower = fields[14] ~= "" and tonumber(fields[14], 16)
  if lower and letters[lower] and not letters[code] then hjcodes[code] = lower end
  if upper and letters[code] and not letters[upper] then hjcodes[upper] = code end
end
if os.getenv("ANSWERS_ALL_LETTERS") == "1" then
  local range_first
  for _, line in ipairs(read_lines(setting("UNICODE"))) do
    local fields = {}
    for field in (line .. ";"):gmatch("([^;]*);") do fields[#fields + 1] = field end
    local code = tonumber(fields[1], 16)
    if fields[2]:match(", First>$") then
      range_first = code
    elseif fields[3]:match("^[LM]") then
      local first = fields[2]:match(", Last>$") and range_first or code
      local lower = fields[14] ~= "" and tonumber(fields[14], 16) or nil
      for c = first, code do
        if not hjcodes[c] then hjcodes[c] = (c == code and lower) or c end
      end
    end
  end
end
for code, hjcode in pairs(hjcodes) do lang.sethjcode(language, code, hjcode) end
lang.patterns(language, table.concat(patterns, " "))
if exceptions_path ~= "" then
  lang.hyphenation(language, table.concat(read_lines(exceptions_path), " "))
end

local characters = { [45] = { width = 65536, height = 65536 } }
for _, word in ipairs(words) do
  if not utf8.len(word) then fail("invalid UTF-8 in a word: " .. word) end
  for _, code in utf8.codes(word) do characters[code] = { width = 65536, height = 65536 } end
end
local font_id = font.define({
  name = "answers", fullname = "answers", size = 655360, hyphenchar = 45, characters = characters,
})

local glyph_id, disc_id = node.id("glyph"), node.id("disc")

-- Returns the word with a "-" at each hyphen LuaTeX finds.
local function hyphenate(word)
  local head = node.new("glue")
  local tail = head
  for _, code in utf8.codes(word) do
    local glyph = node.new("glyph", 1) -- the character subtype
    glyph.char, glyph.font, glyph.lang = code, font_id, language:id()
    glyph.left, glyph.right, glyph.uchyph = left, right, 1
    tail.next, glyph.prev, tail = glyph, tail, glyph
  end
  local glue = node.new("glue")
  tail.next, glue.prev, tail = glue, tail, glue
  lang.hyphenate(head, tail)
  local shown = {}
  for n in node.traverse(head) do
    if n.id == glyph_id then
      shown[#shown + 1] = utf8.char(n.char)
    elseif n.id == disc_id then
      if not (n.pre and n.pre.id == glyph_id and n.pre.char == 45 and not n.pre.next) then
        fail("a discretionary without a plain hyphen in " .. word)
      end
      shown[#shown + 1] = "-"
    end
  end
  node.flush_list(head)
  return table.concat(shown)
end

local out = io.open(setting("OUTPUT"), "wb") or fail("cannot write the answers")
local behind = 0
for _, word in ipairs(words) do
  local answer = hyphenate(word)
  if answer:gsub("%-", "") ~= word:gsub("%-", "") then fail("LuaTeX changed " .. word) end
  -- A character without a hyphenation code ends the word for TeX82; LuaTeX hyphenates on.
  for _, code in utf8.codes(word) do
    if not hjcodes[code] then
      behind = behind + 1
      io.stderr:write("luatex-answers: not a letter in " .. word .. "\n")
      break
    end
  end
  out:write(answer, "\n")
end
if not out:close() then fail("cannot write the answers") end
io.stderr:write(string.format("%s: %d words, LuaTeX at (%d,%d), %d with a non-letter\n",
  setting("OUTPUT"), #words, left, right, behind))
