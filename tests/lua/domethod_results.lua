-- Method results in the stand-in host: texts of the editor, entries of
-- choices, combo boxes and radios, page ids, and the Active notifications
-- that the choice methods send when they change the selected item.
corvantis.require("velkara")

zoad.CreateApp([[<application><window id="w"><vgroup>
  <texteditor id="ed"/>
  <choice id="ch" notify="Active"><item>a</item><item>b</item><item>c</item></choice>
  <choice id="one" notify="Active"><item>only</item></choice>
  <combobox id="co"><item>x</item><item>y</item><item>z</item></combobox>
  <radio id="ra"><item>p</item><item>q</item></radio>
  <pageview id="pv"><vgroup id="p1" title="One"><button>x</button></vgroup>
    <vgroup title="Two"><button>y</button></vgroup></pageview>
  <text id="t">T</text>
  <htmlview id="h" contents="&lt;p&gt;hello&lt;/p&gt;"/>
</vgroup></window></application>]])

local events = {}
corvantis.handler("Velkara", function(msg)
  events[#events + 1] = msg.id .. "/" .. msg.attribute .. "/" .. tostring(msg.triggervalue)
end)
-- Flag 4 makes the pump hand the queued notifications over at once.
local function drain()
  corvantis.pump(4)
  local got = table.concat(events, ",")
  events = {}
  return got
end

-- the editor: text, positions, lines and selections
zoad.DoMethod("ed", "Insert", "hello", "Top")
zoad.DoMethod("ed", "Insert", "\nworld!", "Bottom")
assert(zoad.DoMethod("ed", "GetText", 0, -1) == "hello\nworld!")
assert(zoad.DoMethod("ed", "GetText", 1, 4) == "ell")
local x, y = zoad.DoMethod("ed", "GetXY", 8)
assert(x == 2 and y == 1, x .. "," .. y)
x, y = zoad.DoMethod("ed", "GetXY", 99)
assert(x == -1 and y == -1, "a position past the end")
assert(zoad.DoMethod("ed", "GetPosition", 2, 1) == 8)
assert(zoad.DoMethod("ed", "GetPosition", 0, 7) == -1)
assert(zoad.DoMethod("ed", "GetLineLength", 1) == 6)
assert(zoad.DoMethod("ed", "GetLineLength", 5) == -1)
local a, b = zoad.DoMethod("ed", "GetSelection")
assert(a == -1 and b == -1, "nothing selected")
zoad.DoMethod("ed", "Mark", 2, 4)
a, b = zoad.DoMethod("ed", "GetSelection")
assert(a == 2 and b == 4, "Mark selects [2, 4): " .. a .. "," .. b)
zoad.DoMethod("ed", "MarkAll")
a, b = zoad.DoMethod("ed", "GetSelection")
assert(a == 0 and b == 12, a .. "," .. b)
zoad.DoMethod("ed", "MarkNone")
assert(zoad.DoMethod("ed", "GetSelection") == -1)
zoad.DoMethod("ed", "Clear")
assert(zoad.DoMethod("ed", "GetText", 0, -1) == "")
assert(select("#", zoad.DoMethod("ed", "Cut")) == 0, "Cut returns nothing")

-- a choice keeps a selected item; changing it notifies Active
assert(zoad.DoMethod("ch", "GetEntry", "Active") == "a")
assert(zoad.DoMethod("ch", "GetEntry", 7) == "")
zoad.DoMethod("ch", "Remove", "Last")            -- after the selected one
assert(drain() == "", "removing an item after the selected one")
zoad.DoMethod("ch", "Remove", "First")           -- the selected first item
assert(zoad.DoMethod("ch", "GetEntry", "Active") == "b")
assert(drain() == "ch/Active/0")
zoad.DoMethod("ch", "Insert", "Bottom", "d")
zoad.DoMethod("ch", "Insert", 99, "e")
assert(zoad.DoMethod("ch", "GetEntry", 2) == "e", "99 appends")
zoad.DoMethod("ch", "Rename", "Active", "B")
assert(zoad.DoMethod("ch", "GetEntry", 0) == "B")
assert(drain() == "")
zoad.DoMethod("one", "Remove", "Active")         -- the only item
assert(zoad.DoMethod("one", "GetEntry", "Active") == "")
assert(drain() == "one/Active/-1")
zoad.DoMethod("one", "Insert", "Top", "new")    -- into an empty choice
assert(zoad.DoMethod("one", "GetEntry", "Active") == "new")
assert(drain() == "one/Active/0")
zoad.DoMethod("ch", "Clear")
assert(zoad.DoMethod("ch", "GetEntry", 0) == "")
assert(drain() == "ch/Active/-1")

-- a combo box has no active item: -1 is just a position outside the list
assert(zoad.DoMethod("co", "GetEntry", -1) == "")
assert(zoad.DoMethod("co", "GetEntry", 1) == "y")
zoad.DoMethod("co", "Remove", 0)
zoad.DoMethod("co", "Insert", "Bottom", "w")
zoad.DoMethod("co", "Rename", 0, "Y")
local items = {}
for i = 0, 3 do items[#items + 1] = zoad.DoMethod("co", "GetEntry", i) end
assert(table.concat(items, ",") == "Y,z,w,", table.concat(items, ","))

-- radio labels
assert(zoad.DoMethod("ra", "GetItem", "Active") == "p")
zoad.DoMethod("ra", "SetItem", 1, "Q")
assert(zoad.DoMethod("ra", "GetItem", 1) == "Q")
assert(zoad.DoMethod("ra", "GetItem", 2) == "")

-- page ids
assert(zoad.DoMethod("pv", "GetPageID", "Active") == "p1")
assert(zoad.DoMethod("pv", "GetPageID", "Last") == "(none)", "a page without id")
assert(zoad.DoMethod("pv", "GetPageID", 5) == "(none)")
assert(zoad.DoMethod("pv", "GetPageID", "0") == "p1", "a number given as text")

-- the common table: Redraw on a text, nothing pushed
assert(select("#", zoad.DoMethod("t", "Redraw")) == 0)
local ok, err
-- HTML view methods; Search takes its flags as a flag set
-- GoBack with no history answers nothing and stays on the page.
local url = zoad.Get("h", "URL")
assert(zoad.Get("h", "CanGoBack") == 0, "a new view has no history")
assert(select("#", zoad.DoMethod("h", "GoBack")) == 0)
assert(zoad.Get("h", "URL") == url, "GoBack left " .. tostring(url) .. " for " .. tostring(zoad.Get("h", "URL")))
assert(zoad.DoMethod("h", "Search", "absent", "CaseSensitive;Backwards") == 0)
ok, err = pcall(zoad.DoMethod, "h", "Search", "x", "CaseSensitive;Sideways")
assert(not ok and err:find('Unknown value "Sideways" for this tag!', 1, true), err)

-- a window has no common methods
ok, err = pcall(zoad.DoMethod, "w", "Redraw")
assert(not ok and err:find('Method "Redraw" not recognized for this class!', 1, true), err)

corvantis.handler("Velkara", nil)
zoad.FreeApp()
print("method results as expected")
