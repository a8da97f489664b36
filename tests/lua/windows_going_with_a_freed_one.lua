-- A window freed while windows of its own stay in the application: wx
-- deletes those with it at its next idle pass. A dialog among them, or made
-- on one of them, cannot be shown modally until then: its loop would run
-- that pass and lose the dialog under it.
corvantis.require("velkara")
local W = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")
local errors = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/errors.lua")
local live = corvantis.allocations().total

local xml = [[
<application id="app">
  <window id="w" open="true"><vgroup><button>W</button></vgroup></window>
  <window id="c" parent="w" open="true"><vgroup><button id="cb">C</button></vgroup></window>
</application>]]

-- Ends any modal level a command opened, so that a failing run cannot hang.
local function guard(id)
  return corvantis.timer(300, function() pcall(zoad.DoMethod, id, "EndModal", 0) end)
end

local cases = {
  {"a dialog of the child window shown modally", function()
    zoad.CreateDialog([[<dialog id="d" parent="c"><vgroup><button>D</button></vgroup></dialog>]])
    zoad.DoMethod("app", "RemoveWindow", "w")
    zoad.FreeObject("w")
    local t = guard("d")
    errors.fails("Wrong usage/parameters for this command!", zoad.DoMethod, "d", "ShowModal")
    corvantis.stoptimer(t)
  end},
  {"a dialog made on such a dialog, then shown modally", function()
    zoad.CreateDialog([[<dialog id="d" parent="c"><vgroup><button>D</button></vgroup></dialog>]])
    zoad.DoMethod("app", "RemoveWindow", "w")
    zoad.FreeObject("w")
    zoad.CreateDialog([[<dialog id="d2" parent="d"><vgroup><button>E</button></vgroup></dialog>]])
    local t = guard("d2")
    errors.fails("Wrong usage/parameters for this command!", zoad.DoMethod, "d2", "ShowModal")
    corvantis.stoptimer(t)
  end},
}

for _, case in ipairs(cases) do
  zoad.CreateApp(xml)
  corvantis.pump()
  case[2]()
  W.pumped(case[1])
  zoad.FreeApp()
  W.pump(function() return corvantis.allocations().total == live end, case[1] .. ": host blocks left behind")
end
print("windows going with a freed one: " .. #cases .. " cases")
