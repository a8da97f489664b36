-- Numbers that fit no int, handed to every numeric argument of the host's
-- functions: NaN, the infinities, 2^31, -2^31 - 1 and 1e300. Each call is
-- refused with a bad-argument error (or the function's own message) before
-- anything changes; none reaches the plug-in as a wrapped or clamped int.
local source = os.getenv("VELKARA_SOURCE") or "../.."
local errors = dofile(source .. "/tests/lua/lib/errors.lua")
corvantis.require("velkara")
local base = corvantis.allocations().total

local BAD = {{"NaN", 0 / 0}, {"+inf", 1 / 0}, {"-inf", -1 / 0}, {"2^31", 2 ^ 31}, {"-2^31-1", -2 ^ 31 - 1},
             {"1e300", 1e300}}
local INT = "number from -2147483648 to 2147483647)"
-- Colours take 0 to 0xFFFFFFFF: 2^31 is one of them.
local COLOUR_ARG = {}
local COLOUR = "colour expected (a number from 0 to 0xFFFFFFFF)"

local d = corvantis.display{width = 40, height = 30, noquit = true}
local h = corvantis.hostdisplay(7, 20, 10)
local b = corvantis.bitmap(4, 4, 0xff000000)
corvantis.brush(5, 1, 1, 0xff000000)

-- Each case: a label, the message the refusal holds (or a list of them),
-- and the call with the
-- bad number as its argument v. (A method's arguments are counted without
-- the display itself.)
local CASES = {
  {"display width", "bad argument #1 to 'display' (width expected (a " .. INT,
   function(v) return corvantis.display{width = v, height = 10} end},
  {"display height", "(height expected (a " .. INT, function(v) return corvantis.display{width = 10, height = v} end},
  {"display x", "(x expected (a " .. INT, function(v) return corvantis.display{x = v} end},
  {"display y", "(y expected (a " .. INT, function(v) return corvantis.display{y = v} end},
  {"display flag", "(sizeable expected (a " .. INT, function(v) return corvantis.display{sizeable = v} end},
  {"fill x", "bad argument #1 to 'fill' (number expected (a " .. INT, function(v) d:fill(v, 0, 1, 1, 0) end},
  {"fill width", "bad argument #3 to 'fill'", function(v) d:fill(0, 0, v, 1, 0) end},
  {COLOUR_ARG, "fill colour", "bad argument #5 to 'fill' (" .. COLOUR, function(v) d:fill(0, 0, 1, 1, v) end},
  {"plot y", "bad argument #2 to 'plot'", function(v) d:plot(0, v, 0) end},
  {COLOUR_ARG, "plot colour", COLOUR, function(v) d:plot(0, 0, v) end},
  {"line x2", "bad argument #3 to 'line'", function(v) d:line(0, 0, v, 1, 0) end},
  {COLOUR_ARG, "line colour", COLOUR, function(v) d:line(0, 0, 1, 1, v) end},
  {"blit dx", "bad argument #2 to 'blit'", function(v) d:blit(b, v, 0) end},
  {"blit sx", "bad argument #4 to 'blit'", function(v) d:blit(b, 0, 0, v, 0) end},
  {"blit height", "bad argument #7 to 'blit'", function(v) d:blit(b, 0, 0, 0, 0, 1, v) end},
  {"blit brush", "bad argument #1 to 'blit'", function(v) d:blit(v, 0, 0) end},
  {"size", "bad argument #1 to 'size'", function(v) d:size(v, 10) end},
  {"move", "bad argument #2 to 'move'", function(v) d:move(0, v) end},
  {"movepointer", "bad argument #1 to 'movepointer'", function(v) d:movepointer(v, 0) end},
  {"bitmap width", "bad argument #1 to 'bitmap'", function(v) return corvantis.bitmap(v, 1) end},
  {COLOUR_ARG, "bitmap colour", "bad argument #3 to 'bitmap' (" .. COLOUR, function(v) return corvantis.bitmap(1, 1, v) end},
  {COLOUR_ARG, "bitmap pixel", "the pixel function gave no colour", function(v)
     return corvantis.bitmap(1, 1, function() return v end) end},
  {"host fill", "bad argument #4 to 'fill'", function(v) h:fill(0, 0, 1, v, 0) end},
  {COLOUR_ARG, "host plot colour", COLOUR, function(v) h:plot(0, 0, v) end},
  {"host line", "bad argument #1 to 'line'", function(v) h:line(v, 0, 1, 1, 0) end},
  {"host blit", "bad argument #6 to 'blit'", function(v) h:blit(b, 0, 0, 0, 0, v) end},
  {"host size", "bad argument #2 to 'size'", function(v) h:size(5, v) end},
  {"host movepointer", "bad argument #2 to 'movepointer'", function(v) h:movepointer(0, v) end},
  {"hostdisplay number", "a host display number is a whole number from 0 up", function(v)
     return corvantis.hostdisplay(v, 1, 1) end},
  {"hostdisplay width", "cannot make a host display of", function(v) return corvantis.hostdisplay(8, v, 1) end},
  {"pointer width", "a pointer is 1 to", function(v) return corvantis.pointer(v, 1, 0) end},
  {"pointer hot spot", "bad argument #4 to 'pointer'", function(v) return corvantis.pointer(1, 1, 0, v, 0) end},
  {"brush number", "image number must be a whole number", function(v) corvantis.brush(v, 1, 1, 0) end},
  {"brush width", {"image width and height must be", "image is too large"}, function(v) corvantis.brush(6, v, 1, 0) end},
  {COLOUR_ARG, "brush pixel", "a pixel must be a whole number", function(v) corvantis.brush(6, 1, 1, v) end},
  {"icon number", "image number must be a whole number", function(v) corvantis.icon(v, 1, 1, 0) end},
  {"loadbrush number", "image number must be a whole number", function(v) corvantis.loadbrush(v, "x.png") end},
  {"freebrush", "image number must be a whole number", function(v) return corvantis.freebrush(v) end},
  {"iconinfo", "image number must be a whole number", function(v) return corvantis.iconinfo(v) end},
  {COLOUR_ARG, "background colour", "bad argument #1 to 'background' (" .. COLOUR, function(v) corvantis.background(v) end},
  {"background brush", "bad argument #1 to 'background' (table with a brush number expected",
   function(v) corvantis.background{brush = v} end},
  {"tray brush", "brush number expected", function(v) corvantis.tray(v) end},
  {"tray width", {"corvantis.tray: image width and height must be", "corvantis.tray: image is too large"}, function(v) corvantis.tray(v, 1, 0) end},
  {"stringrequest maxlength", "option maxlength must be a whole number from 0 to 2147483647",
   function(v) corvantis.stringrequest("t", "b", {maxlength = v}) end},
  {"listrequest selected", "option selected must be a whole number from 1 to 1",
   function(v) corvantis.listrequest("t", "b", {"a"}, {selected = v}) end},
  {"fontrequest size", "option size must be a whole number from 1 to 1000",
   function(v) corvantis.fontrequest("t", {size = v}) end},
  {"colorrequest color", "option color must be a whole number from 0 to 16777215",
   function(v) corvantis.colorrequest("t", {color = v}) end},
  {"failalloc", "bad argument #1 to 'failalloc' (allocation number expected (a " .. INT,
   function(v) corvantis.failalloc(v) end},
  {"catalog", {"catalog entries are number = string pairs", "table index is NaN"}, function(v) corvantis.catalog{[v] = "text"} end},
  {"sleep", "bad argument #1 to 'sleep' (milliseconds expected", function(v) corvantis.sleep(v) end},
  {"timer", "bad argument #1 to 'timer' (milliseconds expected", function(v) corvantis.timer(v, print) end},
  {"pump", "bad argument #1 to 'pump' (flags expected", function(v) corvantis.pump(v) end},
}

for _, case in ipairs(CASES) do
  local colour = case[1] == COLOUR_ARG
  if colour then table.remove(case, 1) end
  local label, expected, call = case[1], case[2], case[3]
  for _, bad in ipairs(BAD) do
    local ok, err = pcall(call, bad[2])
    -- 2^31 is a colour (0x80000000), as a colour argument takes it.
    if colour and bad[2] == 2 ^ 31 then
      assert(ok, string.format("%s with %s: %s", label, bad[1], tostring(err)))
    else
      assert(not ok, string.format("%s with %s: no error", label, bad[1]))
      err = errors.message(tostring(err))
      local found = false
      for _, text in ipairs(type(expected) == "table" and expected or {expected}) do
        found = found or err:find(text, 1, true) ~= nil
      end
      assert(found, string.format("%s with %s: expected '%s', got: %s", label, bad[1],
                                  type(expected) == "table" and table.concat(expected, "' or '") or expected, err))
    end
  end
end

-- Nothing was made by a refused call: the images and displays made above
-- (and brush 6 of the pixel 2^31) are still the only ones, and they work.
corvantis.catalog()
assert(corvantis.iconinfo(1) == nil and corvantis.iconinfo(6) == nil)
assert(corvantis.brushinfo(6).width == 1 and corvantis.brushinfo(6)[1] == 2 ^ 31)
assert(corvantis.brushinfo(5).width == 1)
assert(select(1, h:size()) == 20)
d:fill(0, 0, 40, 30, 0x123456)
d:blit(5, -2147483648, 2147483647)
d:close()
h:close()
corvantis.background()
assert(corvantis.allocations().total == base, "the refused calls left blocks behind")
