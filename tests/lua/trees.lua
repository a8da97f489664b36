-- Treeview through zoad.DoMethod, Set and Get on both realisations (tree
-- control and data view): entries inserted, walked, renamed and removed,
-- Active set and read back with its notification, the refused calls with
-- their exact messages, inserts with every allocation failing in turn, and
-- no block left behind by FreeApp.
corvantis.require("velkara")
local errors = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/errors.lua")

corvantis.icon(1, 4, 4, 0xFF00FF00)
corvantis.icon(2, 2, 2, 0x7F0000FF)
-- Tree icons are brushes unless the application uses icons.
corvantis.brush(1, 4, 4, 0xFF123456)
corvantis.brush(2, 3, 2, 0x80654321)

local base = corvantis.allocations().total

local function app(attrs)
  return [[<application><window id="w"><vgroup>
    <treeview id="t" notify="Active" ]] .. attrs .. [[>
      <column icon="true"/>
      <node id="fruit" name="Fruit" icon="1">
        <leaf id="apple"><item>apple</item></leaf>
      </node>
      <leaf id="loose"><item>loose</item></leaf>
    </treeview></vgroup></window></application>]]
end

-- The labels of the children of ref ("Root", or an entry's uid), in order.
local function children(ref)
  local out = {}
  local found, e = zoad.DoMethod("t", "GetEntry", ref, "Head")
  while found == 1 do
    out[#out + 1] = e.items[0]
    found, e = zoad.DoMethod("t", "GetEntry", e.uid, "Next")
  end
  return table.concat(out, ",")
end

local function entry(ref, position)
  local found, e = zoad.DoMethod("t", "GetEntry", ref, position)
  return found == 1 and e or nil
end

local function expectError(what, expected, f, ...)
  local before = corvantis.allocations().total
  local ok, err = pcall(f, ...)
  assert(not ok, what .. ": succeeded")
  assert(err == expected, what .. ": " .. tostring(err))
  assert(corvantis.allocations().total == before, what .. ": blocks left behind")
end

local events = {}
corvantis.handler("Velkara", function(msg)
  events[#events + 1] = msg.id .. "/" .. msg.attribute .. "=" .. tostring(msg.triggervalue)
end)
local function fired()
  corvantis.pump(4)
  local got = table.concat(events, " ")
  events = {}
  return got
end

for _, mode in ipairs({"", 'forcemode="dataview"'}) do
  local name = mode == "" and "tree control" or "data view"
  zoad.CreateApp(app(mode))
  fired()

  -- The definition's entries, walked from the root.
  assert(children("Root") == "Fruit,loose", name .. ": " .. children("Root"))
  local fruit = entry("Root", "Head")
  assert(fruit.id == "fruit" and fruit.node == 1, name .. ": first entry")
  assert(children(fruit.uid) == "apple", name .. ": the node's leaf")
  local apple = entry(fruit.uid, 0)
  assert(apple.node == 0 and apple.id == "apple", name .. ": the leaf")
  assert(entry(apple.uid, "Parent").id == "fruit", name .. ": parent of the leaf")
  assert(entry(fruit.uid, "Parent") == nil, name .. ": a top-level entry has no parent")
  assert(entry(fruit.uid, 5) == nil, name .. ": past the last child")
  local found, empty = zoad.DoMethod("t", "GetEntry", "Root", 9)
  assert(found == 0 and next(empty) == nil, name .. ": nothing found gives 0 and an empty table")

  -- Inserting nodes and leaves at the positions by name and after an entry.
  zoad.DoMethod("t", "InsertNode", "veg", "Root", "Head", "Vegetables", 2)
  zoad.DoMethod("t", "InsertLeaf", "pea", "veg", "Tail", -1, "pea")
  zoad.DoMethod("t", "InsertLeaf", "bean", "veg", "Head", 1, "bean")
  zoad.DoMethod("t", "InsertLeaf", "kale", "veg", "bean", -1, "kale")
  zoad.DoMethod("t", "InsertLeaf", "", "Root", "Tail", -1, "unnamed")
  assert(children("Root") == "Vegetables,Fruit,loose,unnamed", name .. ": " .. children("Root"))
  assert(children(entry("Root", "Head").uid) == "bean,kale,pea", name .. ": " .. children(entry("Root", "Head").uid))

  -- Names and icons of entry objects.
  assert(zoad.Get("veg", "Name") == "Vegetables", name .. ": node name")
  zoad.Set("veg", "Name", "Greens")
  assert(zoad.Get("veg", "Name") == "Greens", name .. ": renamed")
  assert(entry("Root", "Head").items[0] == "Greens", name .. ": the tree shows the new name")
  zoad.Set("veg", "Icon", 1)
  assert(zoad.Get("veg", "Icon") == 1, name .. ": node icon " .. tostring(zoad.Get("veg", "Icon")))
  assert(zoad.DoMethod("pea", "GetItem", 0) == "pea", name .. ": leaf text")
  zoad.DoMethod("pea", "SetItem", 0, "peas")
  assert(zoad.DoMethod("pea", "GetItem", 0) == "peas", name .. ": leaf text replaced")
  zoad.DoMethod("pea", "SetIcon", 0, 2)
  assert(zoad.DoMethod("pea", "GetIcon", 0) == 2, name .. ": leaf icon replaced")

  -- Active: set by id, read back as the id, reported once.
  fired()
  zoad.Set("t", "Active", "kale")
  assert(zoad.Get("t", "Active") == "kale", name .. ": active " .. zoad.Get("t", "Active"))
  assert(fired():find("t/Active=", 1, true), name .. ": Active notified")
  zoad.Set("t", "Active", "kale")
  assert(fired() == "", name .. ": the same entry again notifies nothing")
  zoad.Set("t", "Active", "Off")
  assert(zoad.Get("t", "Active") == "Off", name .. ": off " .. zoad.Get("t", "Active"))
  assert(fired() ~= "", name .. ": switching off notifies")

  -- Refused calls.
  expectError(name .. ": unknown parent", 'Cannot find ZOAD object "nothere"!', zoad.DoMethod, "t",
              "InsertLeaf", "x1", "nothere", "Tail", -1, "x")
  expectError(name .. ": leaf as parent", 'Expected a treeview node! (object "kale")', zoad.DoMethod, "t",
              "InsertLeaf", "x2", "kale", "Tail", -1, "x")
  expectError(name .. ": position elsewhere", "Specified item is not a child of the specified list node!",
              zoad.DoMethod, "t", "InsertLeaf", "x3", "Root", "kale", -1, "x")
  expectError(name .. ": id in use", 'ID "kale" already used by this application!', zoad.DoMethod, "t",
              "InsertLeaf", "kale", "Root", "Tail", -1, "x")
  expectError(name .. ": column out of range", "Specified column index is out of range!", zoad.DoMethod,
              "pea", "GetItem", 1)
  expectError(name .. ": Active of an unknown id", 'Cannot find ZOAD object "nothere"!', zoad.Set, "t",
              "Active", "nothere")
  assert(not pcall(zoad.DoMethod, "t", "InsertLeaf", "x4", "Root", "Tail", -1),
         name .. ": a leaf without its text")
  assert(zoad.DoMethod("t", "GetEntry", "Root", 0) == 1, name .. ": the tree still answers")

  -- Changes with every allocation failing in turn: out of memory, and
  -- nothing changes and nothing stays behind; then the change is made.
  local function sweep(what, change, check)
    local shape = children("Root") .. "/" .. children(entry("Root", 1).uid)
    local failures = 0
    for n = 1, 200 do
      local before = corvantis.allocations().total
      corvantis.failalloc(n)
      local ok, err = pcall(change)
      corvantis.failalloc(nil)
      if ok then break end
      failures = failures + 1
      assert(errors.message(err) == "Out of memory!", name .. ", " .. what .. ", allocation " .. n .. ": " .. tostring(err))
      assert(corvantis.allocations().total == before, name .. ", " .. what .. ": allocation " .. n .. " left blocks")
      assert(children("Root") .. "/" .. children(entry("Root", 1).uid) == shape,
             name .. ", " .. what .. ": allocation " .. n .. " changed the tree")
    end
    assert(failures > 0, name .. ", " .. what .. ": no allocation swept")
    assert(check(), name .. ", " .. what .. ": not done at last")
  end
  sweep("node", function() zoad.DoMethod("t", "InsertNode", "oom", "fruit", "Tail", "Spare", 1) end,
        function() return children(entry("Root", 1).uid) == "apple,Spare" end)
  assert(not pcall(zoad.DoMethod, "t", "InsertLeaf", "oom", "Root", "Tail", -1, "x"),
         name .. ": the node made at last holds its id")
  sweep("leaf", function() zoad.DoMethod("t", "InsertLeaf", "oom2", "fruit", "Head", 2, "pear") end,
        function() return children(entry("Root", 1).uid) == "pear,apple,Spare" end)
  sweep("leaf text", function() zoad.DoMethod("oom2", "SetItem", 0, "pears") end,
        function() return zoad.DoMethod("oom2", "GetItem", 0) == "pears" end)
  sweep("node name", function() zoad.Set("oom", "Name", "Reserve") end,
        function() return children(entry("Root", 1).uid) == "pears,apple,Reserve" end)
  zoad.DoMethod("t", "Remove", "oom")
  zoad.DoMethod("t", "Remove", "oom2")

  -- Remove takes the entry and its object; Clear takes them all.
  zoad.DoMethod("t", "Remove", "kale")
  assert(children(entry("Root", "Head").uid) == "bean,peas", name .. ": kale removed")
  assert(not pcall(zoad.Get, "kale", "Name"), name .. ": kale's object went with it")
  zoad.Set("t", "Active", "bean")
  fired()
  zoad.DoMethod("t", "Remove", "veg")
  assert(fired():find("t/Active=", 1, true), name .. ": removing the current entry's node notifies")
  assert(not pcall(zoad.Get, "bean", "Name"), name .. ": the node's leaves went with it")
  assert(children("Root") == "Fruit,loose,unnamed", name .. ": " .. children("Root"))
  zoad.DoMethod("t", "Clear")
  assert(children("Root") == "", name .. ": cleared")
  assert(not pcall(zoad.Get, "fruit", "Name"), name .. ": objects of the cleared entries are gone")
  zoad.DoMethod("t", "InsertNode", "again", "Root", "Tail", "Again")
  assert(children("Root") == "Again", name .. ": a cleared tree takes entries")

  zoad.FreeApp()
  assert(corvantis.allocations().total == base, name .. ": blocks left after FreeApp")
end
print("trees: both realisations")
