-- The random command generator, run by the stand-in host:
--   corvantis fuzz/commands/run.lua SEED [CALLS [FILE]]
--       writes the script of the seed (CALLS commands, 300 without) to FILE
--       (when given) and runs it
--   corvantis fuzz/commands/run.lua write SEED CALLS FILE
--       only writes the script
--   corvantis fuzz/commands/run.lua replay FILE
--       runs a script written before (or shortened by hand or by
--       tools/fuzz_commands.sh --shrink)
-- FUZZ_UPTO=N leaves out the calls numbered above N; FUZZ_XINPUT names the
-- input helper (fuzz/commands/xinput.c, built as fuzz_xinput) that right
-- clicks, clicks, drags, types and presses keys; FUZZ_QUIET=1 logs nothing;
-- FUZZ_MESSAGES=1 logs every message the handler gets.
-- tools/fuzz_commands.sh runs seeds, checks the outcome and shrinks.
local args = {...}
local here = (arg and arg[0] or ""):match("^(.*)/[^/]*$") or "."
GENERATOR_DIR = here
GENERATOR_REFERENCE = os.getenv("FUZZ_REFERENCE") or (here .. "/../../docs/reference.md")
local definitionPath = here .. "/definition.xml"

local function read(path)
  local f = assert(io.open(path, "rb"))
  local text = f:read("*a")
  f:close()
  return text
end

local function write(path, text)
  local f = assert(io.open(path, "wb"))
  f:write(text)
  f:close()
end

local text
if args[1] == "replay" then
  text = read(assert(args[2], "replay needs a file"))
else
  local generate = dofile(here .. "/generate.lua")
  local first = 1
  if args[1] == "write" then first = 2 end
  local seed = assert(tonumber(args[first]), "usage: run.lua SEED [CALLS [FILE]] | write SEED CALLS FILE | replay FILE")
  local calls = tonumber(args[first + 1]) or 300
  text = generate.script(seed, calls, definitionPath)
  if args[first + 2] then write(args[first + 2], text) end
  if args[1] == "write" then return end
end
local chunk = assert(loadstring(text, "=script"))
local runtime = dofile(here .. "/runtime.lua")
local made = runtime.run(chunk, read(definitionPath))
io.stderr:write("commands: ", made, " calls made\n")
