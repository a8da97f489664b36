-- A host display shown by a <corvantis> widget beside a button in an XML
-- window: what the script draws is on the screen at the widget's place
-- (read back from a screenshot), and a click on the widget reaches the
-- display handler with coordinates relative to the widget.
local source = os.getenv("VELKARA_SOURCE") or "../.."
local xtest = "python3 " .. source .. "/tests/lua/lib/xtest.py"
corvantis.require("velkara")

local W, H = 120, 80
local BACK, MARK, LINE = 0x2040c0, 0xe03010, 0x10e040
local hd = corvantis.hostdisplay(1, W, H)
-- Drawn before the widget opens the display: the host's picture, which the
-- widget asks for when it opens.
hd:fill(0, 0, W, H, BACK)
hd:plot(W - 1, 0, MARK)
local title = "host display in a window"
zoad.CreateApp(string.format([[
<application>
  <window id="win" title="%s">
    <hgroup>
      <button id="press">Press</button>
      <corvantis id="canvas" display="1"/>
    </hgroup>
  </window>
</application>]], title))
assert(hd:isopen(), "the widget opened host display 1")
assert(zoad.Get("canvas", "Width") == W and zoad.Get("canvas", "Height") == H,
       "the widget takes the host display's size: " .. zoad.Get("canvas", "Width") .. " x " .. zoad.Get("canvas", "Height"))
-- Drawn while the widget shows it: drawing commands of its callback.
hd:fill(20, 10, 8, 6, MARK)
hd:line(-30, H - 1, W + 30, H - 1, LINE)
hd:line(60, 30, 60, 30, LINE)

local function run(command)
  local f = assert(io.popen(command))
  local out = f:read("*a")
  f:close()
  return out
end

-- The picture at the widget's place on the screen: its screen position, or
-- nil and what is not there yet.
local function check_screen()
  local wx, wy = run(xtest .. " where '" .. title .. "'"):match("(%-?%d+) (%-?%d+)")
  if not wx then return nil, "the window is not on the screen" end
  local left, top = zoad.Get("canvas", "Left"), zoad.Get("canvas", "Top")
  assert(zoad.Get("press", "Left") + zoad.Get("press", "Width") <= left, "the button is beside the widget")
  local sx, sy = wx + left, wy + top
  local file = (os.getenv("TMPDIR") or "/tmp") .. "/hostdisplay_widget.png"
  assert(os.execute(string.format("import -window root -crop %dx%d+%d+%d +repage %s", W, H, sx, sy, file)) == 0,
         "import took the screenshot")
  corvantis.loadbrush(90, file)
  os.remove(file)
  local shot = corvantis.brushinfo(90)
  corvantis.freebrush(90)
  assert(shot.width == W and shot.height == H)
  local function at(x, y) return shot[y * W + x + 1] % 0x1000000 end
  local expect = {
    {0, 0, BACK}, {W - 2, 0, BACK}, {W - 1, 0, MARK}, {19, 10, BACK}, {20, 10, MARK}, {27, 15, MARK},
    {28, 15, BACK}, {20, 16, BACK}, {0, H - 1, LINE}, {W - 1, H - 1, LINE}, {0, H - 2, BACK},
    {60, 30, LINE}, {59, 30, BACK},
  }
  for _, e in ipairs(expect) do
    if at(e[1], e[2]) ~= e[3] then
      return nil, string.format("pixel %d, %d of the widget is %06x, not %06x", e[1], e[2], at(e[1], e[2]), e[3])
    end
  end
  return sx, sy
end

local events = {}
corvantis.ondisplay(function(e)
  events[#events + 1] = e
  if e.name == "mouse" and e.pressed == 0 and e.button == 1 then corvantis.quit(0) end
end)
-- The window is painted some time after the loop starts (later still under
-- emulation): the screen is looked at until the picture is there.
local start, why = os.time(), nil
corvantis.timer(300, function(handle)
  local sx, sy = check_screen()
  if not sx then
    why = sy
    assert(os.time() - start < 60, why)
    return
  end
  corvantis.stoptimer(handle)
  run(string.format("%s click %d %d", xtest, sx + 30, sy + 20))
end, true)
corvantis.timer(120000, function() error("the click did not reach the display handler") end)
assert(corvantis.wait() == 0)

local press, release
for _, e in ipairs(events) do
  assert(e.display == hd, "events carry their host display")
  if e.name == "mouse" and e.button == 1 then
    if e.pressed == 1 then press = e else release = e end
  end
end
assert(press and release, "the press and the release arrived")
assert(press.x == 30 and press.y == 20, string.format("the press is at %d, %d of the widget", press.x, press.y))
assert(release.x == 30 and release.y == 20)
zoad.FreeApp()
hd:close()
