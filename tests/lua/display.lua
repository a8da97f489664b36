-- Script displays through the stand-in host: opening, drawing, the mouse
-- position, refused opens, and an idle loop ended by an error it raises.
corvantis.require("velkara")

local ok = pcall(corvantis.display, {width = 0, height = 10})
assert(not ok, "a display of width 0 does not open")

local d = corvantis.display{width = 64, height = 48, title = "lua", sizeable = true, noquit = true}
local b = corvantis.bitmap(8, 8, 0xff336699)
d:fill(-10, -10, 200, 200, 0x102030)
d:plot(3, 3, 0xffffff)
d:line(-50, 5, 500, 5, 0x00ff00)
assert(d:blit(b, 60, 44) == 0)
d:blit(b, -4, -4, 2, 2, 100, 100)
corvantis.brush(12, 2, 2, 0xff00ff00)
assert(d:blit(12, 10, 10) == 0, "brushes blit by number")
local okb, errb = pcall(d.blit, d, 13, 0, 0)
assert(not okb and errb:find("brush 13 does not exist"), tostring(errb))
local x, y = d:mouse()
assert(x == 0 and y == 0)
d:size(80, 60)
d:move(10, 10)
d:title("renamed")

local events = {}
corvantis.ondisplay(function(e) events[#events + 1] = e end)
local frames = 0
corvantis.onidle(function()
  frames = frames + 1
  d:fill(frames % 64, 0, 4, 4, 0xff0000)
  d:vwait()
  if frames == 5 then error("five frames") end
  return true
end)
local ok2, msg = pcall(corvantis.wait)
assert(frames == 5, "the idle function ran until it raised")
assert(not ok2 and tostring(msg):find("five frames", 1, true), "the idle error ends the wait: " .. tostring(msg))
for _, e in ipairs(events) do
  assert(e.display == d, "events carry their display")
  assert(type(e.kind) == "number")
end
d:close()
assert(not pcall(d.fill, d, 0, 0, 1, 1, 0), "a closed display refuses drawing")
d:close()
