-- Commands on objects whose widgets are gone: when wait() ends, the open
-- windows are destroyed with everything in them (menu bars and their menus,
-- group sizers, lists, tree entries, tools), while the records stay until
-- FreeApp. Every Set, Get, DoMethod and Notify that would reach such a
-- widget then fails with the error that Get gives; none answers as if the
-- widget were empty, and none touches what was destroyed. What the records
-- hold themselves (class, user data) still answers.
corvantis.require("velkara")
local errors = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/errors.lua")
corvantis.brush(1, 16, 16, 0xFFFF0000)

local xml = [[
<application>
  <menubar id="mb">
    <menu id="m1" title="File"><item id="i1" shortcut="ctrl+K">Open</item><item id="i2">Save</item></menu>
  </menubar>
  <window id="w" title="Gone" menubar="mb">
    <vgroup id="g">
      <toolbar id="tb"><button id="t0" icon="1" type="toggle">T</button></toolbar>
      <listview id="l"><column id="lc" title="A"><item>a</item><item>b</item></column></listview>
      <listview id="dv" forcemode="dataview"><column title="A"><item>a</item></column><column title="B"><item>b</item></column></listview>
      <treeview id="t"><column/><node id="n" name="N"><leaf id="lf"><item>x</item></leaf></node></treeview>
      <pageview id="pv"><vgroup id="p1" title="One"><button id="pb">P</button></vgroup></pageview>
      <textentry id="te">text</textentry>
      <texteditor id="ed"/>
      <hgroup id="g2" frame="true"><button id="b">B</button><button id="b2">C</button></hgroup>
      <statusbar id="sb"><item id="s0">Ready</item></statusbar>
    </vgroup>
  </window>
</application>]]

local base = corvantis.allocations().total
zoad.CreateApp(xml)
zoad.Set("l", "userdata", "kept")
corvantis.timer(10, function() corvantis.quit(0) end)
assert(corvantis.wait() == 0)

local ok, gone = pcall(zoad.Get, "l", "Entries")
assert(not ok, "Get on a destroyed list answered " .. tostring(gone))
gone = errors.message(gone)

local cases = {
  {zoad.Get, "w", "Open"},
  {zoad.Set, "w", "Title", "x"},
  {zoad.Set, "l", "Active", 1},
  {zoad.Set, "l", "First", 1},
  {zoad.DoMethod, "l", "GetEntry", 1},
  {zoad.DoMethod, "l", "Insert", "Bottom", "z"},
  {zoad.DoMethod, "l", "Remove", 0},
  {zoad.DoMethod, "l", "Clear"},
  {zoad.DoMethod, "l", "Select", 0, "Ask"},
  {zoad.DoMethod, "l", "GetState", 0, 0},
  {zoad.DoMethod, "l", "GetColumnID", 0},
  {zoad.DoMethod, "dv", "GetEntry", 0},
  {zoad.DoMethod, "dv", "Rename", 0, "x", "y"},
  {zoad.Notify, "l", "DoubleClick", 1},
  {zoad.Get, "lc", "Width"},
  {zoad.Set, "lc", "Title", "B"},
  {zoad.DoMethod, "t", "GetEntry", "Root", "Head"},
  {zoad.DoMethod, "lf", "GetItem", 0},
  {zoad.Get, "n", "Name"},
  {zoad.Set, "n", "Name", "y"},
  {zoad.Get, "t0", "Selected"},
  {zoad.Set, "t0", "Selected", 1},
  {zoad.Notify, "t0", "Selected", 1},
  {zoad.Get, "s0", "Text"},
  {zoad.DoMethod, "pv", "GetPageID", 0},
  {zoad.Get, "te", "Text"},
  {zoad.DoMethod, "te", "GetSelection"},
  {zoad.DoMethod, "ed", "GetSelection"},
  {zoad.DoMethod, "ed", "GetText", 0, -1},
  {zoad.DoMethod, "b", "Redraw"},
  {zoad.Set, "b", "ContextMenu", "(none)"},
  -- Group sizers and menus are no windows: they went with their windows.
  {zoad.DoMethod, "g", "InitChange"},
  {zoad.DoMethod, "g", "ExitChange"},
  {zoad.DoMethod, "g2", "Remove", "b"},
  {zoad.DoMethod, "p1", "Remove", "pb"},
  {zoad.DoMethod, "m1", "Remove", "i1"},
  {zoad.DoMethod, "mb", "Remove", "m1"},
  {zoad.Get, "i1", "Title"},
  {zoad.Set, "i1", "Disabled", 1},
  {zoad.Get, "m1", "Title"},
  {zoad.Notify, "i2", "Selected", 1},
}
for _, c in ipairs(cases) do
  local what = c[2] .. " " .. tostring(c[3])
  local results = {pcall(unpack(c))}
  assert(not results[1], what .. " answered on a destroyed widget: " .. tostring(results[2]))
  assert(errors.message(results[2]) == gone, what .. ": " .. tostring(results[2]))
end

-- Names that no class knows stay unknown; the records' own data answers.
ok, gone = pcall(zoad.Get, "l", "NoSuchThing")
assert(not ok and errors.message(gone) == 'Attribute "NoSuchThing" not recognized for this class!', gone)
assert(zoad.Get("l", "class") == "Listview")
assert(zoad.Get("l", "userdata") == "kept")
zoad.FreeApp()
assert(corvantis.allocations().total == base, "blocks left behind")
print(#cases .. " commands refused on destroyed widgets")
