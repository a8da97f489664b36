-- Membership methods and object arguments: a container takes and gives back
-- only objects of a kind it holds, Remove only its own members, and nothing
-- goes into itself or into one of its own members. Every refused call comes
-- back with its message and changes nothing: the objects still work, FreeApp
-- afterwards is clean and the host holds no memory of the application.
-- A window freed with its menu bar and accelerator gives both back, alive
-- and free to be freed or used again.
corvantis.require("velkara")
local errors = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/errors.lua")
local wait = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")

local APP = [[<application id="app">
  <menubar id="mb"><menu id="m1" title="One"><item id="i1">I1</item>
    <menu id="sub" title="Sub"><item id="si">S</item></menu></menu></menubar>
  <accelerator id="acc"><item id="ai" mod="Ctrl">a</item></accelerator>
  <window id="w" open="true" menubar="mb" accelerator="acc"><vgroup id="root">
    <hgroup id="g1" frame="true"><button id="b1">B1</button>
      <vgroup id="inner"><button id="b3">B3</button></vgroup></hgroup>
    <vgroup id="g2" frame="true"><button id="b2">B2</button></vgroup>
    <pageview id="pv"><vgroup id="p1" title="One"><button id="pb">x</button></vgroup></pageview>
    <statusbar id="sb"><item id="sbi">S</item></statusbar>
  </vgroup></window>
</application>]]

local WRONG = "Wrong usage/parameters for this command!"

-- Delivers the events pending for the script (outside the main loop, which
-- runs only once, at the end of this script).
local function settle() wait.pumped("the events pending") end

-- What must still hold after a refused call: every object of the
-- application is where it was and answers.
local function intact(c)
  for _, id in ipairs({"m1", "mb", "sub", "i1", "si", "b1", "b2", "b3", "pb", "p1", "sbi", "ai", "acc", "w"}) do
    assert(zoad.HaveObject(id) == 1, c .. ": " .. id .. " is gone")
  end
  assert(zoad.Get("m1", "Title") == "One", c)
  zoad.Set("i1", "Title", "I1b")
  assert(zoad.Get("i1", "Title") == "I1b", c)
  zoad.Set("sbi", "Text", "S2")
  for _, id in ipairs({"b1", "b2", "b3", "pb"}) do zoad.DoMethod(id, "Redraw") end
  -- members that were not given up cannot be freed
  for _, id in ipairs({"m1", "sub", "i1", "b1", "b2", "b3", "pb", "sbi"}) do
    local ok, err = pcall(zoad.FreeObject, id)
    assert(not ok, c .. ": " .. id .. " could be freed")
  end
  zoad.DoMethod("g1", "InitChange")
  zoad.DoMethod("g1", "ExitChange", 1)
end

local before = corvantis.allocations().total

-- Objects that hold a group: x, with the group xi inside.
local NESTED = {'<vgroup id="x" frame="true"><vgroup id="xi"><button>x</button></vgroup></vgroup>', "g1"}
local BOOK = {'<pageview id="x"><vgroup id="xi"><button>x</button></vgroup></pageview>', "g1"}

-- Each case: what to make first, the call, its message.
local cases = {
  -- objects of a kind the container never holds
  {"group Remove of a menu of a bar", nil, {"g1", "Remove", "m1"}, WRONG},
  {"group Remove of a menu bar", nil, {"g1", "Remove", "mb"}, WRONG},
  {"group Remove of a submenu", nil, {"g1", "Remove", "sub"}, WRONG},
  {"group Remove of a menu item", nil, {"g1", "Remove", "i1"}, WRONG},
  {"group Remove of a status-bar item", nil, {"g1", "Remove", "sbi"}, WRONG},
  {"group Remove of an accelerator item", nil, {"g1", "Remove", "ai"}, WRONG},
  {"menu Remove of a status-bar item", nil, {"m1", "Remove", "sbi"}, WRONG},
  {"page view Remove of a button", nil, {"pv", "Remove", "b2"}, WRONG},
  {"RemoveWindow of a submenu", nil, {"app", "RemoveWindow", "sub"}, WRONG},
  {"RemoveWindow of a button", nil, {"app", "RemoveWindow", "b1"}, WRONG},
  {"AddWindow of a free menu", '<menu id="x" title="X"><item>x</item></menu>', {"app", "AddWindow", "x"}, WRONG},
  {"page view Append of a button", {'<button id="x">X</button>', "g1"}, {"pv", "Append", "x"}, WRONG},
  {"menu Insert after a status-bar item", '<item id="x">X</item>', {"m1", "Insert", "x", "sbi"}, WRONG},
  {"menu bar Insert after a status-bar item", '<menu id="x" title="X"><item>x</item></menu>',
   {"mb", "Insert", "x", "sbi"}, WRONG},
  -- objects of the right kind that are no members of the target
  {"group Remove of another group's button", nil, {"g1", "Remove", "b2"}, WRONG},
  {"group Remove of a button in a group inside it", nil, {"g1", "Remove", "b3"}, WRONG},
  {"page view Remove of a group that is no page", nil, {"pv", "Remove", "g2"}, WRONG},
  -- into itself or into its own member
  {"framed group appended to itself", NESTED, {"x", "Append", "x"}, WRONG},
  {"framed group appended to a group inside it", NESTED, {"xi", "Append", "x"}, WRONG},
  {"framed group prepended to a framed group inside it",
   {'<vgroup id="x" frame="true"><vgroup id="xi" frame="true"><button>x</button></vgroup></vgroup>', "g1"},
   {"xi", "Prepend", "x"}, WRONG},
  {"page view appended to itself", BOOK, {"x", "Append", "x"}, WRONG},
  {"page view appended to its own page", BOOK, {"xi", "Append", "x"}, WRONG},
  -- a group attached to another one cannot take that one in turn
  {"groups attached to each other",
   function()
     zoad.CreateObject('<vgroup id="x" frame="true"><button>x</button></vgroup>', "g1")
     zoad.CreateObject('<vgroup id="y" frame="true"><button>y</button></vgroup>', "g1")
     zoad.DoMethod("x", "Append", "y")
   end,
   {"y", "Append", "x"}, WRONG, keep = true},
  -- a submenu taken out of its menu cannot go into itself
  {"submenu appended into itself",
   function() zoad.DoMethod("m1", "Remove", "sub") end,
   {"sub", "Append", "sub"}, WRONG},
}

for _, case in ipairs(cases) do
  local name, setup, call, message = case[1], case[2], case[3], case[4]
  zoad.CreateApp(APP)
  if type(setup) == "string" then zoad.CreateObject(setup)
  elseif type(setup) == "table" then zoad.CreateObject(setup[1], setup[2])
  elseif setup then setup() end
  local ok, err = pcall(zoad.DoMethod, unpack(call))
  assert(not ok, name .. ": accepted")
  assert(errors.message(err) == message, name .. ": " .. tostring(err))
  -- a free member is still free: it can be freed
  if call[3] == "x" and not case.keep then zoad.FreeObject("x") end
  -- a submenu given back by its menu goes back again
  if call[1] == "sub" then zoad.DoMethod("m1", "Append", "sub") end
  settle()
  intact(name)
  zoad.FreeApp()
  assert(corvantis.allocations().total == before, name .. ": memory left behind")
end

-- A window's DefaultObject and ActiveObject are widgets: other objects are
-- refused, and the window keeps the one it had.
local sets = {
  {"DefaultObject", "ai"}, {"DefaultObject", "sbi"}, {"DefaultObject", "acc"},
  {"DefaultObject", "i1"}, {"ActiveObject", "sbi"}, {"ActiveObject", "ai"}, {"ActiveObject", "m1"},
}
zoad.CreateApp(APP)
zoad.Set("w", "DefaultObject", "b1")
for _, s in ipairs(sets) do
  local ok, err = pcall(zoad.Set, "w", s[1], s[2])
  assert(not ok and errors.message(err) == WRONG, s[1] .. " " .. s[2] .. ": " .. tostring(err))
end
assert(zoad.Get("w", "DefaultObject") == "b1")
zoad.Set("w", "ActiveObject", "b2")
settle()
intact("window objects")
zoad.FreeApp()
assert(corvantis.allocations().total == before, "window objects: memory left behind")

-- An object that holds another one attached inside it cannot be freed
-- until that one is taken out: the other one's widget would go with it.
zoad.CreateApp(APP)
zoad.CreateObject('<vgroup id="x" frame="true"><button>x</button></vgroup>', "g1")
zoad.CreateObject('<button id="y">Y</button>', "g1")
zoad.DoMethod("x", "Append", "y")
local ok, err = pcall(zoad.FreeObject, "x")
assert(not ok and errors.message(err) == "Cannot free object while it is still attached!", tostring(err))
zoad.DoMethod("y", "Redraw")
zoad.DoMethod("x", "Remove", "y")
zoad.FreeObject("x")
zoad.FreeObject("y")
zoad.FreeApp()
assert(corvantis.allocations().total == before, "held objects: memory left behind")

-- An Insert whose place is no member of the container puts nothing in: a
-- group or a menu bar accepts it, a menu refuses it, and either way the
-- object stays free. It can then be appended, removed and freed (it was
-- counted as attached, and no command could free it).
local BUTTON = {'<button id="x">X</button>', "g1"}
local ITEM = '<item id="x">X</item>'
local MENU = '<menu id="x" title="X"><item>x</item></menu>'
local FREE_MENU = '<menu id="m2" title="Two"><item id="i2">I2</item></menu>'
local FREE_BUTTON = {'<button id="y">Y</button>', "g1"}
local inserts = {
  -- name, the object, the container, the place, the message (nil: accepted),
  -- another free object to make first
  {"group, after another group's button", BUTTON, "g1", "b2", nil},
  {"group, after a button in a group inside it", BUTTON, "g1", "b3", nil},
  {"plain group, after a button in a framed group inside it", BUTTON, "root", "b1", nil},
  {"group, after a free button", BUTTON, "g2", "y", nil, FREE_BUTTON},
  {"menu, after an item of a free menu", ITEM, "m1", "i2", WRONG, FREE_MENU},
  {"submenu, after an item of the menu around it", ITEM, "sub", "i1", WRONG},
  {"menu bar, after a free menu", MENU, "mb", "m2", nil, FREE_MENU},
  {"menu bar, after a submenu", MENU, "mb", "sub", WRONG},
}
local function make(what)
  if type(what) == "table" then zoad.CreateObject(what[1], what[2]) else zoad.CreateObject(what) end
end
for _, case in ipairs(inserts) do
  local name, object, container, place, message, other = unpack(case, 1, 6)
  zoad.CreateApp(APP)
  if other then make(other) end
  make(object)
  local ok, err = pcall(zoad.DoMethod, container, "Insert", "x", place)
  if message then
    assert(not ok and errors.message(err) == message, name .. ": " .. tostring(err))
  else
    assert(ok, name .. ": " .. tostring(err))
  end
  -- still free: it can be freed, or put in and taken out again
  zoad.DoMethod(container, "Append", "x")
  ok, err = pcall(zoad.FreeObject, "x")
  assert(not ok and errors.message(err) == "Cannot free object while it is still attached!", name .. ": " .. tostring(err))
  zoad.DoMethod(container, "Remove", "x")
  zoad.FreeObject("x")
  if other then zoad.FreeObject(other == FREE_MENU and "m2" or "y") end
  settle()
  intact(name)
  zoad.FreeApp()
  assert(corvantis.allocations().total == before, name .. ": memory left behind")
end

-- A window removed from the application and freed gives its menu bar and
-- its accelerator back: their records and menus still work once the main
-- loop has deleted the frame, another window may take them, and they can
-- be freed.
zoad.CreateApp(APP)
zoad.DoMethod("app", "RemoveWindow", "w")
zoad.FreeObject("w")
local checked = false
-- The main loop deletes a freed frame in the idle pass that also delivers
-- the script's posted calls, after them: a call posted from the call that
-- runs first comes a pass later, when the frame is gone.
local function frameDeleted(what)
  wait.delivered(what)
  wait.delivered(what)
end
wait.run(function()
  frameDeleted("the freed window's deletion")
  assert(zoad.HaveObject("b1") == 0, "the window's objects went with it")
  assert(zoad.Get("m1", "Title") == "One")
  zoad.Set("i1", "Title", "Again")
  assert(zoad.Get("i1", "Title") == "Again")
  zoad.DoMethod("m1", "Remove", "sub")
  zoad.DoMethod("m1", "Prepend", "sub")
  zoad.Notify("ai", "Pressed", 1)
  zoad.CreateObject('<window id="w2" menubar="mb" accelerator="acc"><vgroup><button>x</button></vgroup></window>')
  zoad.FreeObject("w2")
  frameDeleted("the deletion of the window that took them")
  do
    assert(zoad.Get("m1", "Title") == "One")
    -- the bar holds the submenu that was put back into it: not yet
    local ok, err = pcall(zoad.FreeObject, "mb")
    assert(not ok and errors.message(err) == "Cannot free object while it is still attached!", tostring(err))
    zoad.DoMethod("m1", "Remove", "sub")
    zoad.FreeObject("mb")
    zoad.FreeObject("sub")
    zoad.FreeObject("acc")
    assert(zoad.HaveObject("m1") == 0 and zoad.HaveObject("ai") == 0)
    checked = true
  end
end)
assert(checked)
zoad.FreeApp()
assert(corvantis.allocations().total == before, "freed window: memory left behind")
print(#cases .. " membership calls refused")
