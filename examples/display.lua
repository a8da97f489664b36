-- A display that animates a few shapes and a brush, follows the mouse,
-- reacts to keys (arrows move the brush, space pauses) and ends when its
-- window is closed.
--
--   ./run examples/display.lua      close the window to end it
--   ./run examples/display.lua 3    ends by itself after three seconds
corvantis.require("velkara")

local W, H = 320, 240
local d = corvantis.display{width = W, height = H, title = "Velkara display", sizeable = false}
-- Brush 1: a 24 x 24 colour ramp, blitted by its number.
local ramp = {}
for y = 0, 23 do
  for x = 0, 23 do ramp[#ramp + 1] = 0xff000000 + (x * 10) * 65536 + (y * 10) * 256 + 160 end
end
corvantis.brush(1, 24, 24, ramp)
local sprite = 1

local t, paused = 0, false
local sx, sy = 150, 100
local mx, my = -1, -1
corvantis.ondisplay(function(e)
  if e.name == "mouse" then
    mx, my = e.x, e.y
    if e.pressed == 1 then print(string.format("click %d at %d, %d", e.button, e.x, e.y)) end
  elseif e.name == "key" and e.down == 1 then
    if e.code == 276 then paused = not paused
    elseif e.code == 256 then sy = sy - 8
    elseif e.code == 257 then sy = sy + 8
    elseif e.code == 258 then sx = sx + 8
    elseif e.code == 259 then sx = sx - 8 end
  elseif e.name == "char" then
    d:title("Velkara display - " .. string.char(e.code % 256))
  elseif e.name == "close" then
    print("closed")
  end
end)

corvantis.onidle(function()
  if not paused then t = t + 1 end
  d:fill(0, 0, W, H, 0x102040)
  local bx = math.floor(W / 2 + math.cos(t / 30) * 100)
  local by = math.floor(H / 2 + math.sin(t / 20) * 70)
  d:fill(bx - 10, by - 10, 20, 20, 0xffc020)
  d:line(0, H - 1 - (t % H), W - 1, t % H, 0x40ff80)
  for i = 0, 9 do d:plot((t * 3 + i * 31) % W, (i * 23) % H, 0xffffff) end
  d:blit(sprite, sx, sy)
  if mx >= 0 then
    d:line(mx - 5, my, mx + 5, my, 0xff4040)
    d:line(mx, my - 5, mx, my + 5, 0xff4040)
  end
  d:vwait()
  return true
end)

local seconds = tonumber(arg and arg[1])
if seconds then
  corvantis.timer(math.floor(seconds * 1000), function() corvantis.quit(0) end)
end
print("wait ended with " .. corvantis.wait())
d:close()
