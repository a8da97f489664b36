-- Tool bars, status bars and HTML views in the stand-in host: a window with
-- a tool bar first and a status bar last realises and frees cleanly; bars
-- in a dialog are refused by name; and every host allocation that such a
-- definition makes may fail without leaving anything behind.
corvantis.require("velkara")
corvantis.brush(1, 24, 16, 0xFFFF0000)
corvantis.brush(2, 16, 16, 0xFF0000FF)

local toolbar = [[
<toolbar id="tb" viewmode="TextGfx">
  <button icon="1" tooltip="Open a file" help="Opens a file">_Open</button>
  <button>separator</button>
  <button icon="2" type="toggle" selected="true">Bold &amp; strong</button>
  <button icon="1" type="radio">Left</button><button icon="2" type="radio" selected="true">Right</button>
  <button icon="2" disabled="true">Off</button>
</toolbar>]]
local statusbar = [[
<statusbar id="sb"><item width="120">Ready</item><item>Line 1</item><item width="40"></item></statusbar>]]

local function app(inner, extra)
  return '<application><window id="w" title="Bars"><vgroup>' .. inner ..
         "</vgroup></window>" .. (extra or "") .. "</application>"
end

local base = corvantis.allocations().total

-- The whole set, with an HTML view between the bars.
zoad.CreateApp(app(toolbar .. '<htmlview id="h" contents="&lt;title&gt;x&lt;/title&gt;&lt;p&gt;Hello&lt;/p&gt;"/>' ..
                   statusbar))
zoad.FreeApp()
assert(corvantis.allocations().total == base, "blocks left after FreeApp")

-- Only frames carry bars: in a dialog they cannot be made.
local function expect_error(xml, message)
  local ok, err = pcall(zoad.CreateApp, xml)
  assert(not ok, "CreateApp succeeded")
  assert(tostring(err) == message, "got: " .. tostring(err))
  assert(corvantis.allocations().total == base, "blocks left after a failed CreateApp")
end
local main = "<button>main</button>"
expect_error(app(main, '<dialog><vgroup>' .. toolbar .. '<button>x</button></vgroup></dialog>'),
             'Error creating ZOAD object "Toolbar"!')
expect_error(app(main, '<dialog><vgroup><button>x</button>' .. statusbar .. '</vgroup></dialog>'),
             'Error creating ZOAD object "Statusbar"!')

-- Allocation failures, one further each round, until CreateApp succeeds.
local xml = app(toolbar .. '<hgroup><button>A</button><button>B</button></hgroup>' .. statusbar)
local failing = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/failing.lua")
local failures = failing.sweep("CreateApp", function() zoad.CreateApp(xml) end, zoad.FreeApp)
assert(failures > 20, "the sweep covered only " .. failures .. " allocations")
print(failures .. " failed allocations, none left anything behind")
