-- The tray icon from a script: from a brush or from pixels, with a tooltip,
-- hidden and shown again; a clear error without a notification area and
-- for bad arguments. trayer provides a notification area when installed.
local errors = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/errors.lua")
local fails = errors.fails

fails("require a GUI plug-in first", corvantis.tray, 1)
corvantis.require("velkara")
local before = corvantis.allocations().total
corvantis.brush(1, 16, 16, 0xff3366cc)

-- Hiding an icon that was never shown does nothing.
corvantis.tray()
corvantis.tray(nil)
-- Bad arguments.
fails("bad argument #1", corvantis.tray, "one")
fails("bad argument #1", corvantis.tray, 1.5)
fails("no brush 7", corvantis.tray, 7)
fails("needs 4 pixels", corvantis.tray, 2, 2, {1, 2})
fails("pixels must be", corvantis.tray, 2, 2, "red")
fails("must not hold a NUL byte", corvantis.tray, 1, "tip\0tail")
fails("bad argument #4", corvantis.tray, 2, 2, 0xff000000, {})
fails("bad argument #1", corvantis.ontray, "f")
fails("bad argument #1", corvantis.clicktray, 2)
fails("bad argument #1", corvantis.presskey, "F13")

-- Without a notification area there is nothing to show the icon in.
local ok, err = pcall(corvantis.tray, 1, "Tip")
if not ok then
  assert(errors.message(err) == "corvantis.tray: the tray icon could not be set (no notification area?)", err)
end

local trayer = io.popen("command -v trayer >/dev/null && { trayer >/dev/null 2>&1 & echo $!; }"):read("*n")
if not trayer then
  io.stderr:write("trayer is not installed: the icon is not shown\n")
  assert(corvantis.allocations().total == before, "the tray icon left allocations behind")
  return
end

-- The rest runs inside the loop, in a coroutine a timer resumes; pause()
-- lets the loop run a while.
local function pause(ticks)
  for _ = 1, ticks or 1 do coroutine.yield() end
end
-- Lets the loop run until done() holds (true) or seconds have passed
-- (false); done() is asked once a pass.
local function waitUntil(done, seconds)
  local start = os.time()
  while true do
    if done() then return true end
    if os.time() - start >= seconds then return false end
    coroutine.yield()
  end
end
local clicks, picked, lastPicked = 0, nil, nil
corvantis.ontray(function() clicks = clicks + 1 end)
corvantis.handler("Velkara", function(msg)
  if msg.attribute == "Selected" then picked = msg.id end
end)
local steps = coroutine.wrap(function()
  local shown = waitUntil(function() return pcall(corvantis.tray, 1, "From a brush") end, 60)
  assert(shown, "no notification area came up")
  corvantis.tray(16, 16, 0xff33cc66, "From pixels")
  local pixels = {}
  for i = 1, 24 * 24 do pixels[i] = i % 2 == 0 and 0xffffffff or 0x80000000 end
  corvantis.tray(24, 24, pixels)
  corvantis.tray()
  corvantis.tray(1)
  pause(20)

  -- A left click reaches the script's function, once. (The icon is
  -- clicked once it is on the screen.)
  local clicked = waitUntil(function() return corvantis.clicktray(1) end, 60)
  assert(clicked, "the icon never showed")
  waitUntil(function() return clicks > 0 end, 60)
  pause(10)
  assert(clicks == 1, clicks .. " clicks arrived")

  -- A right click shows the application's context menu, whose item the
  -- user then picks with the keys. Keys that came before the menu was on
  -- the screen go nowhere: a slow menu gets more time on each further try.
  for try = 1, 6 do
    assert(corvantis.clicktray(3))
    pause(40 * try)
    corvantis.presskey("Down")
    pause(5)
    corvantis.presskey("Down")
    pause(5)
    corvantis.presskey("Return")
    waitUntil(function() return picked ~= nil end, 5 * try)
    if picked == "second" then break end
    -- A key lost before the menu took the keyboard picks another item, or none.
    lastPicked, picked = picked, nil
    corvantis.presskey("Escape")
    pause(10)
  end
  assert(picked == "second", "picked " .. tostring(picked or lastPicked))
  corvantis.quit(0)
end)

zoad.CreateApp([[
<application id="app" contextmenu="traymenu">
  <menu id="traymenu" title="Tray"><item id="first">First</item><item id="second">Second</item></menu>
  <window id="w" title="Tray"><vgroup><button id="b">B</button></vgroup></window>
</application>]])
corvantis.timer(10, function() steps() end, true)
local ok, err = pcall(corvantis.wait)
os.execute("kill " .. trayer)
assert(ok, err)
zoad.FreeApp()
corvantis.tray()
assert(corvantis.allocations().total == before, "the tray icon left allocations behind")
