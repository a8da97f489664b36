-- File and path pickers keep the dialog they open to themselves. GTK's
-- native picker buttons make that dialog when they are made, and wx hangs
-- it under whatever window is open then (the active one, else the first
-- one): here a window other than the picker's own, or a requester. That
-- window going first must not take the dialog with it, and the picker must
-- still work and go away cleanly afterwards.
corvantis.require("velkara")
local W = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")

local xml = [[
<application id="app">
  <window id="a" left="0" top="0"><vgroup><button>A</button></vgroup></window>
  <window id="b" left="300" top="0"><vgroup id="bg"><button>B</button></vgroup></window>
  <window id="c" parent="b" left="300" top="200"><vgroup><button>C</button></vgroup></window>
</application>]]

-- Each case makes the picker in the closed window b while only `open` is
-- open: a window, or a requester (the picker is then made from a timer
-- inside the requester's loop, which the same timer answers). Then `gone`
-- is freed; without it, the open window goes with the application, before
-- the picker (c is b's child, made before the picker).
local cases = {
  {kind = "popfile", attribute = "File", open = "a", gone = "a"},
  {kind = "poppath", attribute = "Path", open = "a", gone = "a"},
  {kind = "popfile", attribute = "File", open = "c"},
  {kind = "poppath", attribute = "Path", open = "c"},
  {kind = "popfile", attribute = "File", open = "requester"},
  {kind = "poppath", attribute = "Path", open = "requester"},
}

for _, case in ipairs(cases) do
  local name = case.kind .. " made while " .. case.open .. " is open"
  local before = corvantis.allocations().total
  zoad.CreateApp(xml)
  local function makePicker()
    zoad.CreateObject('<' .. case.kind .. ' id="p"/>', "b")
    zoad.DoMethod("bg", "Append", "p")
  end
  if case.open == "requester" then
    corvantis.timer(50, function()
      makePicker()
      corvantis.answer({button = "ok"})
    end)
    assert(zoad.Request("T", "Body", "OK") == 0, name .. ": the requester was not answered")
    assert(zoad.HaveObject("p") == 1, name .. ": no picker made")
  else
    zoad.Set(case.open, "Open", true)
    makePicker()
  end
  if case.gone then
    zoad.DoMethod("app", "RemoveWindow", case.gone)
    zoad.FreeObject(case.gone)
  end
  W.pumped(name)
  -- The picker outlived the window or requester and still answers.
  zoad.Set("p", case.attribute, "/tmp")
  assert(zoad.Get("p", case.attribute) == "/tmp", name .. ": the picker lost its path")
  zoad.FreeApp()
  W.pump(function() return corvantis.allocations().total == before end, name .. ": memory left behind")
end
