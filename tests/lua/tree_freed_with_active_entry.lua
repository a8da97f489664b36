-- Data-view trees taken out of their groups and freed while the loop runs,
-- with an entry active (selected), or none: their rows are dropped while the
-- views are still on screen, and a view redraws the rows around its cursor.
-- A tree's records are freed first, so its model must not ask them for its
-- columns (on the code before, it read the freed records). Every block is
-- given back.
corvantis.require("velkara")
corvantis.brush(1, 16, 16, 0xFFFF0000)
corvantis.brush(2, 16, 16, 0xFF00FF00)

local tree = [[<vgroup id="g%d"><treeview id="tv%d" editablenodes="true">
  <column title="A" icon="true" editable="true"/><column title="B"/>
  <node id="n1_%d" name="Root" icon="1"><leaf id="l1_%d"><item icon="2">x</item><item>y</item></leaf>
   <node id="n2_%d" name="Inner"><leaf><item>z</item><item>w</item></leaf></node></node>
  <leaf id="l4_%d"><item>top</item><item>t</item></leaf>
 </treeview></vgroup>]]
-- The entry made active in each tree (nil: none).
local actives = {"l1_1", "n1_2", "l4_3", nil}
local groups = {}
for i = 1, 4 do groups[i] = tree:format(i, i, i, i, i, i) end

-- The steps wait until the window system has sized the window (it is on
-- the screen), and each lets the loop run a while (the views draw) before
-- the next.
local W = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")
local function awhile() for _ = 1, 40 do coroutine.yield() end end
local sized = false
corvantis.handler("Velkara", function(m) if m.attribute == "SizeChange" then sized = true end end)

local base = corvantis.allocations().total
zoad.CreateApp([[<application><window id="w" open="true" width="600" height="500" notify="SizeChange">]] ..
               [[<hgroup id="top">]] .. table.concat(groups) .. [[<button>b</button></hgroup></window></application>]])
W.run(function()
  W.until_(function() return sized end, "the window was not shown")
  awhile()
  for i = 1, 4 do
    if actives[i] then zoad.Set("tv" .. i, "Active", actives[i]) end
  end
  awhile()
  for i = 1, 4 do
    zoad.DoMethod("g" .. i, "Remove", "tv" .. i)
    zoad.FreeObject("tv" .. i)
    assert(zoad.HaveObject("tv" .. i) == 0 and zoad.HaveObject("l1_" .. i) == 0, "tree " .. i .. " is gone")
  end
  awhile()
end)
corvantis.handler("Velkara", nil)
zoad.FreeApp()
assert(corvantis.allocations().total == base, "blocks left behind")
