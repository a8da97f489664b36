-- Host displays of scripts and the <corvantis> widgets that show them: bad
-- arguments, numbers that name no host display, a display made after the
-- window, closing, the widget's pointer commands, keys typed on the widget,
-- and a window resized by the window system, whose widget's picture follows.
local source = os.getenv("VELKARA_SOURCE") or "../.."
local errors = dofile(source .. "/tests/lua/lib/errors.lua")
local xtest = "python3 " .. source .. "/tests/lua/lib/xtest.py"
corvantis.require("velkara")
local base = corvantis.allocations().total

local fails = errors.fails

fails("a host display number is a whole number from 0 up, not -1", corvantis.hostdisplay, -1, 10, 10)
fails("a host display number is a whole number from 0 up, not 1.5", corvantis.hostdisplay, 1.5, 10, 10)
fails("number expected", corvantis.hostdisplay, "one", 10, 10)
fails("cannot make a host display of 0 x 10", corvantis.hostdisplay, 1, 0, 10)
fails("cannot make a host display of 100000 x 10", corvantis.hostdisplay, 1, 100000, 10)
local one = corvantis.hostdisplay(1, 50, 40)
fails("host display 1 exists", corvantis.hostdisplay, 1, 20, 20)
fails("bitmap or brush expected", one.blit, one, {}, 0, 0)
fails("brush 77 does not exist", one.blit, one, 77, 0, 0)
fails("\"arrow\", \"busy\" or a pointer expected", one.pointer, one, 5)
fails("cannot give host display 1 a size of 0 x 5", one.size, one, 0, 5)
-- Drawing outside the picture, the ends of the int range and a display no
-- widget shows (numbers past the int range are refused: host_numbers.lua).
one:fill(-2147483648, -5, 2147483647, 2147483647, 0x123456)
one:line(-2147483648, -2147483648, 2147483647, 39, 0xffffff)
one:plot(50, 0, 0xffffff)
one:blit(corvantis.bitmap(8, 8, 0xff00ff00), -4, 36, -2, 0)
assert(not one:isopen())

local title = "host display widgets"
zoad.CreateApp(string.format([[
<application>
  <window id="win" title="%s">
    <vgroup>
      <hgroup>
        <corvantis id="one" display="1"/>
        <corvantis id="none" display="9"/>
        <corvantis id="later" display="3"/>
      </hgroup>
      <corvantis id="grow" display="2" fixwidth="false" fixheight="false"/>
      <button id="b">Beside</button>
    </vgroup>
  </window>
</application>]], title))
assert(one:isopen())
assert(zoad.Get("none", "Width") == 0 and zoad.Get("none", "Height") == 0, "display 9 names no host display")
assert(zoad.Get("later", "Width") == 0, "host display 3 is made after the window")
local three = corvantis.hostdisplay(3, 30, 20)
assert(not three:isopen())
zoad.Set("later", "Display", 3)
assert(three:isopen() and zoad.Get("later", "Width") == 30 and zoad.Get("later", "Height") == 20,
       "a Set of Display opens the host display made since")
-- A second widget cannot open a display that one already shows.
zoad.Set("none", "Display", 3)
assert(zoad.Get("none", "Width") == 0)

-- The widget follows a new size given by the script.
assert(select(1, three:size(40, 25)) == 40)
assert(zoad.Get("later", "Width") == 40 and zoad.Get("later", "Height") == 25)

-- Pointer commands reach the widget.
local arrow = corvantis.pointer(8, 8, 0xff000000, 1, 1)
one:pointer(arrow)
one:showpointer(false)
one:showpointer(true)
one:pointer("busy")
one:movepointer(3, 3)
one:vwait()

-- Closing: the widget keeps its picture and its input goes nowhere; the
-- number can be used again.
three:close()
fails("host display 3 is closed", three.fill, three, 0, 0, 1, 1, 0)
three:close()
local again = corvantis.hostdisplay(3, 10, 10)
assert(not again:isopen(), "the widget still holds the closed one")

-- A window the window system makes larger: the growing widget takes the new
-- size, the host's picture follows it and the script hears of it.
local grow = corvantis.hostdisplay(2, 60, 30)
local events = {}
local w0, h0  -- the growing widget's size before the window system makes the window larger
local w1, h1  -- the growing widget's size when the key arrives (the loop's end closes the window)
local xresized, keySent = false, false
-- Keys typed on a widget reach the handler: F1 gives host code 261. A
-- click gives the widget the keyboard focus.
local function type_f1()
  local wx, wy = io.popen(xtest .. " where '" .. title .. "'"):read("*a"):match("(%-?%d+) (%-?%d+)")
  assert(os.execute(string.format("%s click %d %d", xtest, wx + zoad.Get("one", "Left") + 5,
                                  wy + zoad.Get("one", "Top") + 5)) == 0)
  assert(os.execute(string.format("%s key '%s' F1", xtest, title)) == 0)
end
corvantis.ondisplay(function(e)
  events[#events + 1] = e
  if e.name == "resize" and e.display == grow then
    grow:fill(0, 0, e.width, e.height, 0x00ff00)
    -- The first resize to a larger size after the window system's: the
    -- key comes behind it. (A resize reported before the window system's
    -- took effect, as under emulation, still has the old size.)
    if xresized and not keySent and e.width * e.height > w0 * h0 then
      keySent = true
      corvantis.timer(100, type_f1)
    end
  elseif e.name == "key" and e.display == one and e.down == 1 and e.code == 261 then
    w1, h1 = zoad.Get("grow", "Width"), zoad.Get("grow", "Height")
    corvantis.quit(0)
  end
end)
zoad.Set("grow", "Display", 2)
assert(grow:isopen())
w0, h0 = zoad.Get("grow", "Width"), zoad.Get("grow", "Height")
-- Resized once the window is on the screen (later under emulation).
corvantis.timer(200, function(handle)
  local rc = os.execute(string.format("%s resize '%s' 500 400", xtest, title))
  assert(rc == 0 or rc == 3 * 256, "xtest.py resize failed")
  if rc == 0 then
    xresized = true
    corvantis.stoptimer(handle)
  end
end, true)
corvantis.timer(60000, function() error("the resize or the key did not reach the display handler") end)
assert(corvantis.wait() == 0)
assert(w1 >= w0 and h1 >= h0 and w1 * h1 > w0 * h0, string.format("the widget grew with the window: %d x %d to %d x %d", w0, h0, w1, h1))
local gw, gh = grow:size()
assert(gw == w1 and gh == h1, string.format("the host's picture has the widget's size: %d x %d", gw, gh))
local resized
for _, e in ipairs(events) do
  if e.name == "resize" and e.display == grow then resized = e end
end
assert(resized and resized.width == w1 and resized.height == h1, "the last resize event gives the size")

zoad.FreeApp()
assert(not one:isopen() and not grow:isopen(), "the widgets closed their host displays")
arrow:free()
for _, h in ipairs{one, grow, again} do h:close() end
assert(corvantis.allocations().total == base, "blocks left behind")
