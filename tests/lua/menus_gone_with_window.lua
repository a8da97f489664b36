-- A window freed while the loop runs takes its own windows with it (a
-- window whose parent it is), and each of those its menu bar with every
-- menu and item in it: those of the definition, and those that methods put
-- there (a menu taken out of the bar and put back, an item made by
-- CreateObject and appended, a submenu moved in). Afterwards every command
-- on them fails with the error Get gives for a widget that is gone, instead
-- of reading what was freed; the other window's menus still answer, and
-- FreeApp gives back every block.
corvantis.require("velkara")
local errors = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/errors.lua")

local base = corvantis.allocations().total
zoad.CreateApp([[<application id="app">
<menubar id="mb"><menu id="m1" title="One"><item id="m1i">a</item>
  <menu id="sub" title="Sub"><item id="subi" type="toggle">s</item></menu></menu></menubar>
<menubar id="mb2"><menu id="m2" title="Other"><item id="m2i" type="toggle">x</item></menu>
  <menu id="m3" title="Third"><item id="m3i">y</item></menu></menubar>
<window id="main" menubar="mb" open="true"><vgroup><button>m</button></vgroup></window>
<window id="child" parent="main" menubar="mb2" open="true"><vgroup><button>c</button></vgroup></window>
<window id="other" open="true"><vgroup><button>o</button></vgroup></window>
</application>]])

-- What methods put into the child's bar.
zoad.DoMethod("mb2", "Remove", "m2")
zoad.DoMethod("mb2", "Prepend", "m2")
zoad.CreateObject('<item id="made">made</item>')
zoad.DoMethod("m2", "Append", "made")
zoad.DoMethod("m1", "Remove", "sub")
zoad.DoMethod("m3", "Append", "sub")

local cases = {
  {zoad.Get, "m2", "Title"},
  {zoad.Get, "m2i", "Selected"},
  {zoad.Set, "m2i", "Selected", 1},
  {zoad.Get, "made", "Title"},
  {zoad.Set, "made", "Disabled", 1},
  {zoad.Get, "m3", "Title"},
  {zoad.Get, "m3i", "Title"},
  {zoad.Get, "sub", "Title"},
  {zoad.Get, "subi", "Selected"},
  {zoad.DoMethod, "m2", "Remove", "made"},
  {zoad.DoMethod, "mb2", "Remove", "m3"},
  {zoad.DoMethod, "m3", "Remove", "sub"},
}

local gone, checked = nil, false
corvantis.timer(50, function()
  zoad.DoMethod("app", "RemoveWindow", "main")
  zoad.FreeObject("main")
end)
-- Once the child's window is deleted (at an idle pass of the loop).
corvantis.timer(50, function()
  local ok, err = pcall(zoad.Get, "child", "Title")
  if ok then return end
  gone = errors.message(err)
  for _, c in ipairs(cases) do
    local what = c[2] .. " " .. tostring(c[3])
    local results = {pcall(unpack(c))}
    assert(not results[1], what .. " answered on a menu that went with its window: " .. tostring(results[2]))
    assert(errors.message(results[2]) == gone, what .. ": " .. tostring(results[2]))
  end
  assert(zoad.Get("m1i", "Title") == "a", "the other menus still answer")
  checked = true
  corvantis.quit(0)
end, true)
corvantis.timer(60000, function() error("the child window was never deleted") end)
assert(corvantis.wait() == 0)
assert(checked)
zoad.FreeApp()
assert(corvantis.allocations().total == base, "blocks left behind")
