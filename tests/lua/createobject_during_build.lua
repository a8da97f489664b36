-- CreateObject from a handler that CreateApp calls while it builds the
-- application (a sorted list asks the script to compare its entries): a
-- parent whose widgets are not made yet is refused as no valid parent; one
-- already made takes the object. The application is built whole either way
-- and gives back all its memory.
corvantis.require("velkara")
local errors = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/errors.lua")

local xml = [[
<application id="app">
  <window id="a"><vgroup id="ag">
    <listview id="l" notify="CompareItems" sortcolumn="0">
      <column title="A" sortable="true"><item>b</item><item>a</item><item>c</item></column>
    </listview>
  </vgroup></window>
  <window id="b"><vgroup id="bg"><button id="bb">B</button></vgroup></window>
</application>]]

local cases = {
  -- parent, object, expected error (nil: made)
  {"b", '<hsplitter><text>a</text><text>b</text></hsplitter>', 'Object "b" is no valid parent!'},
  {"b", '<vgroup frame="true"><button>x</button></vgroup>', 'Object "b" is no valid parent!'},
  {"a", '<hsplitter><text>a</text><text>b</text></hsplitter>', nil},
}

local base = corvantis.allocations().total
for _, case in ipairs(cases) do
  local parent, object, expected = case[1], case[2], case[3]
  local outcomes = {}
  corvantis.handler("Velkara", function(msg)
    if msg.attribute == "CompareItems" then
      local ok, err = pcall(zoad.CreateObject, object, parent)
      outcomes[#outcomes + 1] = ok and "made" or errors.message(err)
      local x, y = tostring(msg.entry1), tostring(msg.entry2)
      return x < y and -1 or (x > y and 1 or 0)
    end
  end)
  zoad.CreateApp(xml)
  assert(#outcomes > 0, "the list did not ask for a comparison while it was built")
  for _, outcome in ipairs(outcomes) do
    assert(outcome == (expected or "made"), parent .. ": " .. outcome)
  end
  assert(zoad.HaveObject("bb") == 1 and zoad.Get("l", "Entries") == 3, "the application is whole")
  for _ = 1, 3 do corvantis.pump() end
  zoad.FreeApp()
  corvantis.handler("Velkara", nil)
  assert(corvantis.allocations().total == base, parent .. ": memory left behind")
end
