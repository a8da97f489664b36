-- CreateObject from a handler that a build calls (a sorted list asks the
-- script to compare its entries while its window, or the object CreateObject
-- makes, is being built). A parent whose widgets are all made takes the new
-- object. A parent whose widgets are not made yet, or are being made by the
-- build that called the handler (the list's own window, a group of it, the
-- parent an outer CreateObject builds into), is refused as no valid parent:
-- the build goes on from where it left that parent's widgets. Either way the
-- application is built whole, and gives back all its memory.
corvantis.require("velkara")
local errors = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/errors.lua")
local W = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")

local list = [[
    <listview id="%s" notify="CompareItems" sortcolumn="0">
      <column title="A" sortable="true"><item>b</item><item>a</item><item>c</item></column>
    </listview>]]
-- The list's window has more to build after the list.
local xml = [[
<application id="app">
  <window id="a"><vgroup id="ag"><button id="ab">A</button></vgroup></window>
  <window id="b"><vgroup id="bg" frame="true">]] .. list:format("l") .. [[
    <vgroup id="bg2" frame="true"><button id="bb">B</button></vgroup>
    <pageview id="pv"><vgroup title="P1"><button>p1</button></vgroup><vgroup title="P2"><button>p2</button></vgroup></pageview>
  </vgroup></window>
  <window id="c"><vgroup id="cg" frame="true"><button id="cb">C</button></vgroup></window>
</application>]]

local splitter = '<hsplitter><text>a</text><text>b</text></hsplitter>'
local framed = '<vgroup frame="true"><button>x</button></vgroup>'
local cases = {
  -- parent, object, expected error (nil: made)
  {"a", splitter, nil},
  {"a", framed, nil},
  {"b", splitter, 'Object "b" is no valid parent!'},
  {"bg", framed, 'Object "bg" is no valid parent!'},
  {"bg2", framed, 'Object "bg2" is no valid parent!'},
  {"c", splitter, 'Object "c" is no valid parent!'},
}

-- Installs a handler that answers comparisons and, at each, tries
-- CreateObject of object into parent; returns the outcomes.
local function tryFromHandler(parent, object)
  local outcomes = {}
  corvantis.handler("Velkara", function(msg)
    if msg.attribute == "CompareItems" then
      local ok, err = pcall(zoad.CreateObject, object, parent)
      outcomes[#outcomes + 1] = ok and "made" or errors.message(err)
      local x, y = tostring(msg.entry1), tostring(msg.entry2)
      return x < y and -1 or (x > y and 1 or 0)
    end
  end)
  return outcomes
end

local function check(outcomes, expected, what)
  assert(#outcomes > 0, what .. ": the list did not ask for a comparison while it was built")
  for _, outcome in ipairs(outcomes) do
    assert(outcome == (expected or "made"), what .. ": " .. outcome)
  end
end

local base = corvantis.allocations().total
for _, case in ipairs(cases) do
  local parent, object, expected = case[1], case[2], case[3]
  local outcomes = tryFromHandler(parent, object)
  local ok, err = pcall(zoad.CreateApp, xml)
  assert(ok, parent .. ": the application was not built: " .. tostring(err))
  check(outcomes, expected, parent)
  assert(zoad.HaveObject("bb") == 1 and zoad.HaveObject("cb") == 1 and zoad.Get("l", "Entries") == 3,
         parent .. ": the application is whole")
  W.pumped(parent)
  zoad.FreeApp()
  corvantis.handler("Velkara", nil)
  assert(corvantis.allocations().total == base, parent .. ": memory left behind")
end

-- The same inside CreateObject: the sorted list it builds into "bg" asks;
-- "bg" (and the window around it) are being built into, "cg" is not.
for _, case in ipairs({{"bg", 'Object "bg" is no valid parent!'}, {"b", 'Object "b" is no valid parent!'},
                       {"cg", nil}}) do
  local parent, expected = case[1], case[2]
  tryFromHandler("nowhere", framed)
  zoad.CreateApp(xml)
  local outcomes = tryFromHandler(parent, framed)
  local ok, err = pcall(zoad.CreateObject, list:format("l2"), "bg")
  assert(ok, parent .. ": CreateObject failed: " .. tostring(err))
  check(outcomes, expected, "CreateObject, " .. parent)
  assert(zoad.Get("l2", "Entries") == 3, parent .. ": the new list is whole")
  W.pumped(parent)
  zoad.FreeApp()
  corvantis.handler("Velkara", nil)
  assert(corvantis.allocations().total == base, "CreateObject, " .. parent .. ": memory left behind")
end
