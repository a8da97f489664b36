-- Set and Get on status bar items and tool bar buttons: field texts, button
-- states, and the Selected notification of a toggle button, which NoNotify
-- keeps quiet for every pair of its list.
corvantis.require("velkara")
corvantis.brush(1, 16, 16, 0xFFFF0000)

local xml = [[
<application><window id="w" title="Bars"><vgroup>
  <toolbar id="tb">
    <button id="open" icon="1">_Open</button>
    <button id="bold" icon="1" type="toggle" notify="Selected">Bold</button>
  </toolbar>
  <button>main</button>
  <statusbar id="sb"><item id="s1" width="120">Ready</item><item id="s2">Line 1</item></statusbar>
</vgroup></window></application>]]

local base = corvantis.allocations().total
zoad.CreateApp(xml)

local events = {}
corvantis.handler("Velkara", function(msg) events[#events + 1] = msg.id .. "/" .. msg.attribute end)
local function fired()
  corvantis.pump(4)
  local got = table.concat(events, " ")
  events = {}
  return got
end

assert(zoad.Get("s1", "Text") == "Ready")
zoad.Set("s2", "Text", "Line 2")
assert(zoad.Get("s2", "Text") == "Line 2")
assert(zoad.Get("s1", "Text") == "Ready")
assert(zoad.Get("s2", "class") == "Statusbaritem")

assert(zoad.Get("open", "Disabled") == 0)
zoad.Set("open", "Disabled", 1)
assert(zoad.Get("open", "Disabled") == 1)
zoad.Set("open", "Disabled", 0)
assert(zoad.Get("open", "Disabled") == 0)

zoad.Set("bold", "Selected", 1)
assert(zoad.Get("bold", "Selected") == 1)
assert(fired() == "bold/Selected", "a changed toggle button notifies")
zoad.Set("bold", "Selected", 1)
assert(fired() == "", "an unchanged one does not")
zoad.Set("bold", "Selected", 0, "NoNotify", 1)
assert(zoad.Get("bold", "Selected") == 0)
assert(fired() == "", "NoNotify anywhere in the list keeps it quiet")

local ok, err = pcall(zoad.Set, "s1", "Width", 10)
assert(not ok and err == 'Attribute "Width" not recognized for this class!', tostring(err))

corvantis.handler("Velkara", nil)
zoad.FreeApp()
assert(corvantis.allocations().total == base)
print("status bar and tool bar attributes checked")
