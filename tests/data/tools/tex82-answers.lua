-- Asks TeX82 (INITEX) to hyphenate a word list and writes its answers, one word a line.
--
-- usage: texlua tex82-answers.lua PATTERNS WORDS LEFT RIGHT OUTPUT
--   PATTERNS is a TeX source with \patterns{...} and \hyphenation{...} (plain TeX's
--   hyphen.tex); LEFT and RIGHT are \lefthyphenmin and \righthyphenmin.
--
-- Each word is set as a paragraph of its own, after glue (TeX hyphenates only a word that
-- follows glue), in cmtt10, which has no ligatures or kerns between letters that could disturb
-- the hyphenation. The line is far too wide, so TeX reports it as an underfull box and shows
-- its contents with a "-" at every discretionary, as plain TeX's \showhyphens does; the report
-- names the input line, which gives the word. The answer is that line as TeX printed it.

local patterns, words_path, left, right, output = arg[1], arg[2], arg[3], arg[4], arg[5]
if not (patterns and words_path and left and right and output) then
  io.stderr:write("usage: texlua tex82-answers.lua PATTERNS WORDS LEFT RIGHT OUTPUT\n")
  os.exit(2)
end

-- Stops with a message.
local function fail(message)
  io.stderr:write("tex82-answers: " .. message .. "\n")
  os.exit(1)
end

-- Reads a whole file.
local function slurp(path)
  local file = io.open(path, "rb") or fail("cannot read " .. path)
  local text = file:read("a")
  file:close()
  return text
end

-- Writes a whole file.
local function spit(path, text)
  local file = io.open(path, "wb") or fail("cannot write " .. path)
  file:write(text)
  if not file:close() then fail("cannot write " .. path) end
end

local words = {}
for line in slurp(words_path):gmatch("([^\n]*)\n") do
  -- Only bytes that INITEX reads as letters or other characters, and no "-" of their own.
  if line == "" or line:find("[^A-Za-z0-9'()]") then fail("word not handled: " .. line) end
  words[#words + 1] = line
end

local dir = os.tmpdir() or fail("cannot make a temporary folder")
spit(dir .. "/patterns.tex", slurp(patterns))

local header = {
  "\\catcode`\\{=1 \\catcode`\\}=2 \\catcode`\\#=6",
}
for code = string.byte("a"), string.byte("z") do
  header[#header + 1] = string.format("\\lccode%d=%d \\lccode%d=%d", code, code, code - 32, code)
end
for _, line in ipairs({
  "\\input patterns.tex",
  "\\defaulthyphenchar=`\\- \\font\\f=cmtt10 \\f",
  "\\uchyph=1 \\lefthyphenmin=" .. left .. " \\righthyphenmin=" .. right,
  "\\hsize=16383.99999pt \\parindent=0pt \\parfillskip=0pt",
  "\\pretolerance=-1 \\tolerance=-1 \\hbadness=0 \\showboxdepth=0 \\showboxbreadth=0",
  "\\def\\w#1{\\setbox0\\vbox{\\noindent\\ #1\\par}}",
}) do
  header[#header + 1] = line
end
local first_line = #header + 1
local driver = table.concat(header, "\n") .. "\n"
for _, word in ipairs(words) do driver = driver .. "\\w{" .. word .. "}\n" end
driver = driver .. "\\end\n"
spit(dir .. "/words.tex", driver)

local command = "cd '" .. dir .. "' && max_print_line=1000000 error_line=250 half_error_line=200 " ..
  "tex -ini -interaction=batchmode words.tex >/dev/null"
os.execute(command)
local log = slurp(dir .. "/words.log")

local answers = {}
local pending -- the word whose box report comes next
for line in log:gmatch("([^\n]*)\n") do
  if line:sub(1, 1) == "!" then fail("TeX stopped with an error: " .. line .. " (see " .. dir .. ")") end
  if pending then
    local shown = line:match("^ \\f (.*)$") or fail("unexpected box line: " .. line)
    if shown:gsub("%-", "") ~= words[pending] then
      fail("TeX showed " .. shown .. " for " .. words[pending])
    end
    answers[pending] = shown
    pending = nil
  else
    local from, to = line:match("^Underfull \\hbox %(badness %d+%) in paragraph at lines (%d+)%-%-(%d+)$")
    if from then
      if from ~= to then fail("a paragraph over lines " .. from .. "--" .. to) end
      pending = tonumber(from) - first_line + 1
      if not words[pending] or answers[pending] then fail("report for line " .. from) end
    end
  end
end
for i, word in ipairs(words) do
  if not answers[i] then fail("no answer for " .. word) end
end
spit(output, table.concat(answers, "\n") .. "\n")
os.remove(dir .. "/patterns.tex")
os.remove(dir .. "/words.tex")
os.remove(dir .. "/words.log")
os.remove(dir .. "/words.dvi")
lfs.rmdir(dir)
io.stderr:write(string.format("%s: %d words, TeX82 at (%s,%s)\n", output, #words, left, right))
