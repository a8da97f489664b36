-- Windows that scripts create at run time go with the application: a dialog
-- made by CreateDialog (attached to the application at once) and a window
-- made by CreateObject and attached with AddWindow are destroyed by FreeApp,
-- so that CreateApp/FreeApp cycles leave no top-level window behind.
-- tests/gui/sweeps.cpp runs this in process with corvantis.idle().
corvantis.require("velkara")

local app = [[
<application id="app">
  <window id="main" title="Main"><vgroup><button id="b">B</button></vgroup></window>
</application>]]
local dialog = [[<dialog id="dlg" title="D"><vgroup><button>OK</button></vgroup></dialog>]]
local window = [[<window id="extra" title="E"><vgroup><button>X</button></vgroup></window>]]

local before = corvantis.idle()
local live = corvantis.allocations().total
for round = 1, 3 do
  zoad.CreateApp(app)
  zoad.CreateDialog(dialog)
  zoad.CreateObject(window)
  zoad.DoMethod("app", "AddWindow", "extra")
  assert(corvantis.idle() == before + 3, "three windows while the application lives")
  zoad.FreeApp()
  local left = corvantis.idle()
  assert(left == before, ("round %d: %d top-level windows left behind"):format(round, left - before))
  assert(corvantis.allocations().total == live, "host blocks left behind")
end
