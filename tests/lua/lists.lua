-- Lists through zoad.CreateApp: every realisation is built from its
-- definition, forced modes that cannot show their columns fail with the
-- object error, and every allocation that realising lists makes may fail
-- without leaving anything behind.
corvantis.require("velkara")

local function app(lists)
  return '<application><window id="w"><vgroup>' .. lists .. '</vgroup></window></application>'
end

local all = app([[
  <listview id="box"><column sortable="true"><item>b</item><item>a</item></column></listview>
  <listview id="report" multiselect="true" vrules="true" alternate="true" droptarget="true">
    <column title="Name" sortable="true" sortorder="descending"><item>x</item><item>y</item></column>
    <column width="40"><item>1</item><item>2</item></column>
  </listview>
  <listview id="data" sortcolumn="1" rowheight="20">
    <column checkbox="true"><item>on</item><item>off</item></column>
    <column title="T" sortable="true" editable="true" align="center"><item>q</item><item>p</item></column>
    <column hide="true" icon="true"><item>i</item><item>j</item></column>
  </listview>
]])

local base = corvantis.allocations().total
zoad.CreateApp(all)
zoad.FreeApp()
assert(corvantis.allocations().total == base, "blocks left after FreeApp")

local refused = {
  {'forcemode="listview"', '<column editable="true"><item>a</item></column>'},
  {'forcemode="listview"', '<column checkbox="true"><item>a</item></column>'},
  {'forcemode="listbox"', '<column><item>a</item></column><column><item>b</item></column>'},
  {'forcemode="listbox"', '<column icon="true"><item>a</item></column>'},
}
for _, case in ipairs(refused) do
  local ok, err = pcall(zoad.CreateApp, app('<listview id="bad" ' .. case[1] .. '>' .. case[2] .. '</listview>'))
  assert(not ok, "created: " .. case[1] .. " " .. case[2])
  assert(string.find(err, 'Error creating ZOAD object "Listview"', 1, true), err)
  assert(corvantis.allocations().total == base, "blocks left after a refused list")
end

local failing = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/failing.lua")
local failures = failing.sweep("CreateApp", function() zoad.CreateApp(all) end, zoad.FreeApp)
assert(failures > 10, "the sweep covered only " .. failures .. " allocations")
print(failures .. " failed allocations with lists, none left anything behind")

-- Set and Get on every realisation; the rows of the definition are there.
-- The window stays closed: GTK selects the first row of a focused list box.
local function closedApp(lists)
  return '<application><window id="w" open="false"><vgroup>' .. lists .. '</vgroup></window></application>'
end
local kinds = {
  {"box", ""},
  {"report", 'vrules="true"'},
  {"data", 'forcemode="dataview"'},
}
for _, kind in ipairs(kinds) do
  zoad.CreateApp(closedApp('<listview id="l" ' .. kind[2] .. '><column sortable="true">' ..
                     '<item>b</item><item>c</item><item>a</item><item>d</item></column></listview>'))
  assert(zoad.Get("l", "Entries") == 4, kind[1] .. ": entries")
  assert(zoad.Get("l", "Active") == -1, kind[1] .. ": nothing active at first")
  assert(zoad.Get("l", "SortColumn") == 0, kind[1] .. ": sorted by the first column")
  zoad.Set("l", "Active", 2)
  assert(zoad.Get("l", "Active") == 2, kind[1] .. ": active row")
  zoad.Set("l", "Active", 99)
  assert(zoad.Get("l", "Active") == 3, kind[1] .. ": a row past the end selects the last")
  zoad.FreeApp()
  assert(corvantis.allocations().total == base, kind[1] .. ": blocks left after FreeApp")
end

-- A row answers the icon of its cell however it was made: in the
-- definition or by Insert, on the report list and on the data view.
for n = 3, 5, 2 do
  corvantis.brush(n, 4, 4, 0xFF336699)
  corvantis.icon(n, 4, 4, 0xFF996633)
end
for _, mode in ipairs({"", 'forcemode="dataview"'}) do
  zoad.CreateApp(closedApp('<listview id="l" ' .. mode .. '><column icon="true"><item icon="3">a</item></column>' ..
                     '<column><item>b</item></column></listview>'))
  zoad.DoMethod("l", "Insert", "Bottom", 5, "x", "y")
  local got = table.concat({zoad.DoMethod("l", "GetEntry", 0, 1)}, ",")
  assert(got == "3,a,b", mode .. ": the definition's row answers " .. got)
  got = table.concat({zoad.DoMethod("l", "GetEntry", 1, 1)}, ",")
  assert(got == "5,x,y", mode .. ": the inserted row answers " .. got)
  zoad.FreeApp()
  assert(corvantis.allocations().total == base, mode .. ": blocks left after FreeApp")
end
