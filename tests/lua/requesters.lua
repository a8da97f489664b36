-- The host's requesters from a script, each answered by corvantis.answer as
-- a user would: the results as Lua values, cancel as nil, the options, and
-- bad arguments refused before anything shows. Nothing is left behind.
local errors = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/errors.lua")
local fails = errors.fails

fails("require a GUI plug-in first", corvantis.message, "t", "b")
corvantis.require("velkara")
local before = corvantis.allocations().total

-- Runs a requester with an answer armed; the answer must have been given.
local given = corvantis.answer()
local function answered(answer, f, ...)
  corvantis.answer(answer)
  local results = {f(...)}
  local now, abandoned = corvantis.answer()
  assert(now == given + 1, "the requester was not answered")
  assert(abandoned == 0, "an answer was abandoned")
  given = now
  return unpack(results, 1, 2)
end

-- Message boxes: the buttons and what each gives.
local boxes = {
  {"OK", "ok", 0},
  {"OK|Cancel", "ok", 1}, {"OK|Cancel", "cancel", 0},
  {"Yes|No", "yes", 1}, {"Yes|No", "no", 0},
  {"Yes|No|Cancel", "yes", 1}, {"Yes|No|Cancel", "no", 2}, {"Yes|No|Cancel", "cancel", 0},
}
for _, case in ipairs(boxes) do
  local result = answered({button = case[2]}, corvantis.message, "Box", "Body", {buttons = case[1], icon = "question"})
  assert(result == case[3], case[1] .. "/" .. case[2] .. " gave " .. tostring(result))
end
assert(answered({}, corvantis.message, "Box", "Body") == 0)
-- Custom labels: counted from 1, the last one gives 0.
for choice, expected in ipairs({1, 2, 0}) do
  local result = answered({choice = choice}, corvantis.message, "Save?", "Body", {buttons = "Save|Discard|Cancel"})
  assert(result == expected, "label " .. choice .. " gave " .. tostring(result))
end

-- Text.
assert(answered({text = "typed \226\130\172"}, corvantis.stringrequest, "T", "Name?") == "typed \226\130\172")
assert(answered({}, corvantis.stringrequest, "T", "Name?", {text = "given"}) == "given")
assert(answered({button = "cancel"}, corvantis.stringrequest, "T", "Name?", {text = "given"}) == nil)
assert(answered({text = "12.5"}, corvantis.stringrequest, "T", "Number?", {numeric = true, maxlength = 8}) == "12.5")
assert(answered({text = "secret"}, corvantis.stringrequest, "T", "Password?", {password = true}) == "secret")

-- Lists: positions from 1.
local entries = {"first", "second", "third"}
assert(answered({choice = 2}, corvantis.listrequest, "T", "Pick", entries) == 2)
assert(answered({}, corvantis.listrequest, "T", "Pick", entries, {selected = 3}) == 3)
assert(answered({button = "cancel"}, corvantis.listrequest, "T", "Pick", entries) == nil)

-- Files and folders in a folder of this test's own.
local dir = os.tmpname()
os.remove(dir)
assert(os.execute("mkdir " .. dir) == 0)
for _, f in ipairs({"a.txt", "b.txt", "c.png"}) do
  local h = assert(io.open(dir .. "/" .. f, "w"))
  h:write("x")
  h:close()
end
local opts = {directory = dir, extensions = "txt"}
assert(answered({files = {dir .. "/b.txt"}}, corvantis.filerequest, "Open", opts) == dir .. "/b.txt")
local many = answered({files = {dir .. "/a.txt", dir .. "/c.png"}}, corvantis.filerequest, "Open",
                      {directory = dir, multiple = true,
                       filters = {{name = "Texts", pattern = "txt|png"}, {name = "Any", pattern = "*", nameonly = true}}})
table.sort(many)
assert(#many == 2 and many[1] == dir .. "/a.txt" and many[2] == dir .. "/c.png")
assert(answered({file = dir .. "/new.txt"}, corvantis.filerequest, "Save", {save = true, directory = dir, file = "x.txt"})
       == dir .. "/new.txt")
assert(answered({button = "cancel"}, corvantis.filerequest, "Open", opts) == nil)
assert(answered({path = dir}, corvantis.pathrequest, "Folder", {path = dir}) == dir)
assert(answered({button = "cancel"}, corvantis.pathrequest, "Folder") == nil)
os.execute("rm -r " .. dir)

-- Fonts and colours.
local font = answered({font = "Sans Bold Italic 12"}, corvantis.fontrequest, "Font", {face = "Serif", size = 17})
assert(font.face == "Sans" and font.size == 12 and font.bold and font.italic and not font.light, font.face)
assert(font.style == 0x31080, string.format("%x", font.style))
assert(answered({button = "cancel"}, corvantis.fontrequest, "Font") == nil)
assert(answered({color = 0x123456}, corvantis.colorrequest, "Colour", {color = 0xa0b0c0}) == 0x123456)
assert(answered({button = "cancel"}, corvantis.colorrequest, "Colour") == nil)

-- Bad arguments: refused before anything shows.
fails("bad argument #1", corvantis.message)
fails("bad argument #2", corvantis.message, "t")
fails("must not hold a NUL byte", corvantis.message, "t\0x", "b")
fails("bad argument #3", corvantis.message, "t", "b", 5)
fails("option buttons must not be empty", corvantis.message, "t", "b", {buttons = ""})
fails("option buttons must be a string", corvantis.message, "t", "b", {buttons = 4})
fails("option icon must be", corvantis.message, "t", "b", {icon = "loud"})
fails("cannot be given together", corvantis.filerequest, "t", {multiple = true, save = true})
fails("option filters must", corvantis.filerequest, "t", {filters = "txt"})
fails("option filters must hold", corvantis.filerequest, "t", {filters = {}})
fails("filter 1 has no name", corvantis.filerequest, "t", {filters = {{pattern = "x"}}})
fails("filter 2 must be a table", corvantis.filerequest, "t", {filters = {{name = "a"}, 7}})
fails("option path must be a string", corvantis.pathrequest, "t", {path = true})
fails("option maxlength must be a whole number", corvantis.stringrequest, "t", "b", {maxlength = -1})
fails("bad argument #3", corvantis.listrequest, "t", "b")
fails("entry 2 must be a non-empty string", corvantis.listrequest, "t", "b", {"a", 2})
fails("entry 1 must be a non-empty string", corvantis.listrequest, "t", "b", {""})
fails("option selected must be a whole number from 1 to 2", corvantis.listrequest, "t", "b", {"a", "b"}, {selected = 3})
fails("option size must be a whole number", corvantis.fontrequest, "t", {size = 0.5})
fails("option color must be a whole number", corvantis.colorrequest, "t", {color = 0x1000000})
fails("button must be ok, cancel, yes or no", corvantis.answer, {button = "maybe"})
fails("files must be an array of paths", corvantis.answer, {files = {1}})
assert(corvantis.answer() == given, "a refused requester was answered")

-- Inside the loop: an error a timer raises while a requester is open is
-- raised by the requester once it closes, which gives no result; a quit
-- asked for meanwhile ends the loop the requester was called from.
local steps = {}
corvantis.timer(10, function()
  corvantis.timer(30, function() error("boom in a timer") end)
  corvantis.timer(300, function() corvantis.answer{text = "not taken"} end)
  local ok, err = pcall(corvantis.stringrequest, "T", "Name?")
  assert(not ok and err:find("boom in a timer", 1, true), tostring(err))
  steps[#steps + 1] = "error"
  corvantis.timer(30, function() corvantis.quit(7) end)
  corvantis.timer(300, function() corvantis.answer{choice = 1} end)
  corvantis.listrequest("T", "Pick", {"a", "b"})
  steps[#steps + 1] = "not ended"
end)
assert(corvantis.wait() == 7)
assert(table.concat(steps, ",") == "error", table.concat(steps, ","))

assert(corvantis.allocations().total == before, "the requesters left allocations behind")
