-- A small paint program. The picture is a host display that a <corvantis>
-- widget shows inside the window, beside a column of colour buttons; the
-- script draws into it and gets the widget's mouse and keys.
--
--   drag with the left button    draws; the right button draws in white
--   keys 1 to 6                  pick a colour; + and - change the brush;
--                                c clears (click the picture first)
--   Picture and Brush menus      clear, quit, brush sizes
--
--   ./run examples/paint.lua     close the window to end it
--   ./run examples/paint.lua 3   draws a few strokes by itself and ends
--                                after three seconds
corvantis.require("velkara")

local W, H = 360, 260
local WHITE = 0xffffff
local colours = {
  {"red", 0xd03030}, {"green", 0x30a040}, {"blue", 0x3050d0},
  {"yellow", 0xe0c020}, {"black", 0x202020}, {"purple", 0x9040b0},
}
local picture = corvantis.hostdisplay(1, W, H)
picture:fill(0, 0, W, H, WHITE)

local colour, colourName, brush = colours[1][2], colours[1][1], 4
local sizes = {small = 2, medium = 4, large = 10}
-- The picture's size: the widget gives it its own size when it grows.
local width, height = W, H

local function status(text)
  zoad.Set("status", "Text", string.format("%s, brush %d. %s", colourName, brush, text or ""))
end

local function clear()
  picture:fill(0, 0, width, height, WHITE)
  status("Cleared.")
end

-- A stroke from (x1, y1) to (x2, y2): brush squares along the line.
local function stroke(x1, y1, x2, y2, c)
  local steps = math.max(math.abs(x2 - x1), math.abs(y2 - y1), 1)
  local half = math.floor(brush / 2)
  for i = 0, steps do
    local x = math.floor(x1 + (x2 - x1) * i / steps + 0.5)
    local y = math.floor(y1 + (y2 - y1) * i / steps + 0.5)
    picture:fill(x - half, y - half, brush, brush, c)
  end
end

local function pick(i)
  colour, colourName = colours[i][2], colours[i][1]
  status()
end

corvantis.handler("Velkara", function(msg)
  for i, c in ipairs(colours) do
    if msg.id == c[1] then return pick(i) end
  end
  if msg.id == "clear" or msg.id == "clearbutton" then clear()
  elseif sizes[msg.id] then brush = sizes[msg.id]; status()
  elseif msg.id == "quit" or msg.attribute == "CloseRequest" then corvantis.quit(0) end
end)

-- The picture's mouse and keys, and its new size when the window grows.
local lastX, lastY, down
corvantis.ondisplay(function(e)
  if e.display ~= picture then return end
  if e.name == "mouse" then
    if e.button == 1 or e.button == 2 then
      down = e.pressed == 1 and (e.button == 1 and colour or WHITE) or nil
      if down then stroke(e.x, e.y, e.x, e.y, down) end
    elseif down then
      stroke(lastX, lastY, e.x, e.y, down)
    end
    lastX, lastY = e.x, e.y
    status(string.format("At %d, %d.", e.x, e.y))
  elseif e.name == "char" then
    local ch = string.char(e.code % 256)
    if tonumber(ch) and colours[tonumber(ch)] then pick(tonumber(ch))
    elseif ch == "+" then brush = math.min(brush + 2, 40); status()
    elseif ch == "-" then brush = math.max(brush - 2, 1); status()
    elseif ch == "c" then clear() end
  elseif e.name == "resize" then
    -- What the picture gained is white, like the rest of the paper.
    if e.width > width then picture:fill(width, 0, e.width - width, e.height, WHITE) end
    if e.height > height then picture:fill(0, height, e.width, e.height - height, WHITE) end
    width, height = e.width, e.height
    status(string.format("The picture is %d x %d.", width, height))
  end
end)
-- The window, made after the handlers: the widget may grow as soon as it
-- is laid out.
local buttons = {}
for i, c in ipairs(colours) do
  buttons[#buttons + 1] = string.format('<button id="%s">_%d %s</button>', c[1], i, c[1])
end
zoad.CreateApp([[
<application>
  <menubar id="bar">
    <menu title="_Picture">
      <item id="clear" shortcut="Ctrl+L">_Clear</item>
      <item></item>
      <item id="quit" shortcut="Ctrl+Q">_Quit</item>
    </menu>
    <menu title="_Brush">
      <item id="small" type="radio">_Small</item>
      <item id="medium" type="radio" selected="true">_Medium</item>
      <item id="large" type="radio">_Large</item>
    </menu>
  </menubar>
  <window id="win" title="Velkara paint" menubar="bar" notify="CloseRequest">
    <vgroup>
      <hgroup>
        <vgroup>
          ]] .. table.concat(buttons, "\n          ") .. [[
          <vspace/>
          <button id="clearbutton">C_lear</button>
        </vgroup>
        <corvantis id="picture" display="1" fixwidth="false" fixheight="false"/>
      </hgroup>
      <text id="status"> </text>
    </vgroup>
  </window>
</application>]])

status("Drag on the picture to draw.")

local seconds = tonumber(arg and arg[1])
if seconds then
  -- A few strokes drawn by the script, then the end.
  local t = 0
  corvantis.timer(30, function(handle)
    t = t + 1
    local a = t / 6
    local x, y = 180 + math.floor(math.cos(a) * t * 1.6), 130 + math.floor(math.sin(a) * t * 1.2)
    if t > 1 then stroke(lastX, lastY, x, y, colour) end
    lastX, lastY = x, y
    if t % 12 == 0 then pick(t / 12 % #colours + 1) end
    if t >= 72 then corvantis.stoptimer(handle) end
  end, true)
  corvantis.timer(math.floor(seconds * 1000), function() corvantis.quit(0) end)
end

print("paint ended with " .. corvantis.wait())
zoad.FreeApp()
picture:close()
