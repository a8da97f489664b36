-- Writes, from a seed, a script of random commands over the generator's
-- application (definition.xml): Set, Get, DoMethod, Notify, CreateObject,
-- FreeObject, CreateDialog, FreeDialog, CreateApp and FreeApp with names of
-- the object's class, of any class and junk; values of every kind; objects
-- of every kind and container as the arguments of membership methods
-- (including the target itself and its ancestors); commands from inside
-- handlers, synchronous calls and timers, also while a requester, a context
-- menu or a modal dialog is open; the host's services (requesters, message
-- ports, the tray, displays, pointers) and the user's input (clicks,
-- drags, typed text, shortcuts, windows closed) in the shapes of
-- hostShape.
--
-- The script is run by runtime.lua. Every call is one line, numbered in the
-- order of the text:
--   c(n, "Set", "id", "Attribute", value)    one command (see runtime.lua)
--   step(n, function() ... end)              a turn of the main loop
--   later(n, ms, function() ... end)         a timer
--   on(n, "Attribute", answer, function(m) ... end)
--                                            the handler of the next message
--                                            with that attribute ("*": any)
--   first(n, function() ... end)             calls before the application
-- The first line names the seed and its length, and what the runner starts
-- for it: "-- seed 17: 300 calls; needs wm tray".
-- A block opens on a line of its own and closes with a line "end)".
local reference = dofile(GENERATOR_DIR .. "/reference.lua")
local M = {}

local R  -- random numbers of the seed: R(n) 1..n, R(a, b) a..b, R() [0, 1)
-- Random numbers of the seed for the choices of the context menu in a
-- dialog (nestedLoop), a stream of their own: those choices leave what R
-- gives alone, so a seed's script stays the same where it has no such menu.
local D
-- The same for the choices added after those (a nested tree node edited
-- then closed, the application freed under a context menu of the main
-- window, a modal dialog's owner freed): they leave R and D alone.
local E
-- The same for the host services and the user's input (hostShape).
local F
-- The same for the shapes added after those (handlers acting on the object
-- that notified, dialogs nested 3 to 5 deep ended out of order): they leave
-- R, D, E and F alone.
local H
-- The same for the edge shapes (edgeShape): texts outside Unicode and
-- crafted font names, a Paste from a timer inside a Paste, Quiet inside a
-- group's change.
local I
local function pick(t) return t[R(#t)] end
local function chance(p) return R() < p end

-- A small generator of its own (a 32-bit xorshift) so that a seed gives the
-- same script on every platform and Lua build.
local function newRandom(seed)
  local s = (seed * 2654435761 + 12345) % 4294967296
  if s == 0 then s = 1 end
  local function bxor(a, b)
    local r, bit = 0, 1
    while a > 0 or b > 0 do
      local x, y = a % 2, b % 2
      if x ~= y then r = r + bit end
      a, b, bit = (a - x) / 2, (b - y) / 2, bit * 2
    end
    return r
  end
  local function next()
    s = bxor(s, (s * 8192) % 4294967296)
    s = bxor(s, math.floor(s / 131072))
    s = bxor(s, (s * 32) % 4294967296)
    return s
  end
  return function(a, b)
    local x = next() / 4294967296
    if a == nil then return x end
    if b == nil then a, b = 1, a end
    return a + math.floor(x * (b - a + 1))
  end
end

-- Values written into the script. BIG and BIGUTF are 1 MB strings that the
-- runtime makes once.
local special = {
  NIL = "nil", DEFINITION = "DEFINITION", NAN = "0/0", INF = "1/0", NINF = "-1/0", BIG = "BIG", BIGUTF = "BIGUTF",
}
local function literal(v)
  local t = type(v)
  if t == "number" then
    if v ~= v then return "0/0" end
    if v == 1 / 0 then return "1/0" end
    if v == -1 / 0 then return "-1/0" end
    if v == math.floor(v) and math.abs(v) < 2 ^ 53 then return string.format("%d", v) end
    return string.format("%.17g", v)
  elseif t == "string" then
    if special[v] then return special[v] end
    return (string.format("%q", v):gsub("\n", "n"):gsub("\r", "\\r"))
  elseif t == "boolean" then
    return tostring(v)
  elseif t == "table" then
    if v.raw then return v.raw end
    local parts = {}
    for _, kv in ipairs(v) do parts[#parts + 1] = "[" .. literal(kv[1]) .. "] = " .. literal(kv[2]) end
    return "{" .. table.concat(parts, ", ") .. "}"
  end
  return "nil"
end

local junkValues = {"NIL", "NAN", "INF", "NINF", "BIG", "BIGUTF", 0, -1, 1, 2, 3, 7, 255, 65535, 2147483647,
                    -2147483648, 4294967296, 1e15, -1e300, 1e300, 0.5, -0.25, "", "x", "a\0b", "\255\254\253",
                    "\192\128", "\237\160\128", "%s%n%d", "\27A[1]x", "line\nbreak", "tab\tx", "Off", "On",
                    "Active", "Head", "Tail", "Root", "Top", "Bottom", "Next", "First", "Last", "All", "Toggle",
                    "#123456", "#zz", "Screen:50", "-1001", "1e30", "0x10", true, false,
                    {{"title", "T"}, {"sortable", true}}, {}}
local junkNames = {"", "Nothing", "x", "ACTIVE", "active", "Active ", "\255", "a\0b", "BIG", "Class", "class",
                   "userdata", "notifydata", "NoNotify", "%s", "0", string.rep("Q", 300)}

local G = {}  -- the state of one script being written

local function anyId()
  if chance(0.04) then return pick({"", "nobody", "BIG", "a\0b", "\255", "(none)", "NIL", 0, 1}) end
  return pick(G.ids).id
end

-- An object id for a membership or object argument: the target itself, one
-- of its ancestors or members, an object made for a page view, one made by
-- the script, or any.
local function memberId(target)
  local r = R(12)
  local t = G.byId[target]
  if r <= 3 and t and t.children and #t.children > 0 then
    local d = pick(t.children)
    while d.children and #d.children > 0 and chance(0.5) do d = pick(d.children) end
    if d.id then return d.id end
  end
  if r <= 5 and t and t.parent then
    local a = t.parent
    for _ = 1, R(0, 3) do if a.parent then a = a.parent end end
    if a.id then return a.id end
  end
  if r <= 7 then return target end
  if r == 8 and #G.bookMade > 0 then return pick(G.bookMade) end
  if r <= 10 and #G.made > 0 then return pick(G.made) end
  return anyId()
end

local function number(values)
  local r = R(10)
  if r <= 5 then return R(-3, 6) end
  if r <= 7 and values and #values > 0 then return pick(values) end
  if r == 8 then return R(0, 40) end
  return pick(junkValues)
end

local function text()
  return pick({"hello", "", "x", "Line one", "a\0b", "\255\254", "BIG", "BIGUTF", "ünïcode", "%d%s",
               "1", "-1", "  ", "Tail", "<b>bold</b>", "\27A[1]x"})
end

-- A value for an attribute of the given type.
local function valueFor(a)
  if chance(0.2) then return pick(junkValues) end
  local t = (a and a.type or ""):lower()
  if t:find("object id") then return chance(0.5) and memberId(G.target) or anyId() end
  if t:find("boolean") then return pick({true, false, 0, 1, "yes", "off"}) end
  if t:find("colour") then return pick({0, 0xFF0000, 0x123456, 0xFFFFFF, -1, "#102030"}) end
  if t:find("joined") and a.values and #a.values > 0 then
    return a.values[R(#a.values)] .. (chance(0.5) and (";" .. pick(a.values)) or "")
  end
  if t:find("name") and a.values and #a.values > 0 and chance(0.6) then return pick(a.values) end
  if t:find("number") then return number(a.values) end
  if t:find("string") then return text() end
  return pick(junkValues)
end

local function classOfId(id)
  local o = G.byId[id]
  return o and o.class
end

local function attributeName(id, want)
  local c = classOfId(id)
  local r = R(10)
  if c and r <= 7 then
    local list = {}
    for _, a in ipairs(reference.all(G.ref, c, "attributes")) do
      if a[want] then list[#list + 1] = a end
    end
    if #list > 0 then return pick(list) end
  end
  if r <= 9 then return pick(G.allAttributes) end
  return {name = pick(junkNames)}
end

-- Arguments for one method argument as the reference describes it.
local function argumentFor(arg, target)
  local desc = arg.text:lower()
  if chance(0.12) then return pick(junkValues) end
  if desc:find("new id") then
    G.counter = G.counter + 1
    local id = "g" .. G.counter
    G.made[#G.made + 1] = id
    G.ids[#G.ids + 1] = {id = id}
    return id
  end
  if desc:find("object id") or desc:find("node id") or desc:find("entry id") or desc:find("entry uid") then
    if #arg.names > 0 and chance(0.4) then return pick(arg.names) end
    return memberId(target)
  end
  if desc:find("table") then
    return pick({{{"title", "New"}}, {{"title", "S"}, {"sortable", true}}, {{"checkbox", true}},
                 {{"editable", true}, {"icon", true}}, {{"width", -5}}, {}})
  end
  if desc:find("^number or name") or desc:find("^name") then
    if #arg.names > 0 and chance(0.6) then return pick(arg.names) end
    return number()
  end
  if desc:find("^number") then return number() end
  return text()
end

-- Methods that show a window only the user closes (the About boxes, the
-- settings window) or start a browser (the help): left out.
local userOnly = {aboutvelkara = true, aboutmui = true, openconfigwindow = true, showhelp = true, showhelpnode = true}

local structural = {}
for _, name in ipairs({"remove", "removecolumn", "insert", "insertcolumn", "insertnode", "insertleaf", "sort",
                       "clear", "close", "open", "append", "prepend", "addhead", "addtail", "edit",
                       "addwindow", "removewindow", "exchange", "move", "endmodal"}) do
  structural[name] = true
end

local function methodCall(id)
  local c = classOfId(id)
  local m
  local r = R(10)
  if c and r <= 8 then
    local list = {}
    for _, row in ipairs(reference.all(G.ref, c, "methods")) do
      if not userOnly[row.name:lower()] then
        -- The methods that change what an object holds come up more often.
        for _ = 1, structural[row.name:lower()] and 3 or 1 do list[#list + 1] = row end
      end
    end
    if #list > 0 then m = pick(list) end
  end
  if not m then m = r <= 9 and pick(G.allMethods) or {name = pick(junkNames), args = {}} end
  local args = {"DoMethod", id, m.name}
  local count = #m.args
  if chance(0.15) then count = R(0, count + 2) end
  for i = 1, count do
    local a = m.args[i]
    if a and a.text:find("cells") then
      for _ = 1, R(0, 4) do args[#args + 1] = chance(0.2) and R(0, 3) or text() end
    elseif a then
      if not (a.optional and chance(0.4)) then args[#args + 1] = argumentFor(a, id) end
    else
      args[#args + 1] = pick(junkValues)
    end
  end
  return args, m.name
end

-- XML snippets for CreateObject and CreateDialog: every class, small. The
-- containers hold a member with an id of its own (the snippet's id and "i"),
-- and a menu bar a menu ("m") with an item ("mi"), so that membership methods
-- can name an object's own members and a window's menus can be reached.
local function snippet(c, id)
  local e = c.element
  local idattr = id and (' id="' .. id .. '"') or ""
  local function inner(suffix) return id and (' id="' .. id .. suffix .. '"') or "" end
  local innerFrame = chance(0.5) and ' frame="true"' or ""
  local member = '<vgroup' .. inner("i") .. innerFrame .. '><button>b</button></vgroup>'
  local bodies = {
    menubar = '<menu' .. inner("m") .. ' title="M"><item' .. inner("mi") .. '>i</item></menu>',
    menu = '<item>i</item>',
    vgroup = member, hgroup = member, colgroup = '<label>l</label>' .. member,
    scrollgroup = member, _virtgroup = member,
    pageview = '<vgroup' .. inner("i") .. innerFrame .. ' title="P"><text>t</text></vgroup>',
    vsplitter = '<text>a</text><text>b</text>', hsplitter = '<text>a</text><text>b</text>',
    choice = '<item>a</item><item>b</item>', radio = '<item>a</item><item>b</item>',
    listview = '<column title="C" sortable="true"><item>x</item></column>',
    combobox = '<item>a</item>', treeview = '<column title="C"/><node name="N"><leaf><item>x</item></leaf></node>',
    toolbar = '<button>t</button>', statusbar = '<item>s</item>', accelerator = '<item mod="Ctrl">F3</item>',
    window = '<vgroup><button>w</button></vgroup>', dialog = '<vgroup><button>d</button></vgroup>',
    node = '<leaf><item>x</item></leaf>', leaf = '<item>x</item>', column = '<item>x</item>',
    button = 'Press', item = 'Item', text = 'Text', label = 'Label', textentry = 'Entry',
  }
  local extra = e:find("group$") and ' frame="true"' or ""
  if e == "dialog" and chance(0.5) then
    extra = extra .. ' parent="' .. pick({"main", "dlg", "child", "nobody", pick(G.dialogs) or "dlg"}) .. '"'
  end
  if e == "window" and chance(0.6) then
    extra = extra .. ' menubar="' .. pick({"mb", "mb2", pick(G.menubars) or "mb2"}) .. '"'
  end
  local body = bodies[e]
  if e == "application" then
    return '<application><window id="' .. (id or "w2") .. '"><vgroup><button>a</button></vgroup></window></application>'
  end
  if body then return "<" .. e .. idattr .. extra .. ">" .. body .. "</" .. e .. ">" end
  return "<" .. e .. idattr .. extra .. "/>"
end

-- Records an object the script makes (with the members its snippet names)
-- so that later calls know its class and containers.
local function register(id, c, xml, parentOfIt)
  if G.byId[id] then return G.byId[id] end
  local o = {id = id, class = c, element = c.element, children = {}, made = true, madeFor = parentOfIt}
  G.byId[id] = o
  local function member(suffix, element, parent)
    local mid = id .. suffix
    if not xml:find('id="' .. mid .. '"', 1, true) or G.byId[mid] then return end
    local m = {id = mid, element = element, parent = parent, children = {},
               class = reference.classOf(G.ref, element, parent.element)}
    parent.children[#parent.children + 1] = m
    G.byId[mid] = m
    G.ids[#G.ids + 1] = m
    return m
  end
  member("i", "vgroup", o)
  local menu = member("m", "menu", o)
  if menu then member("mi", "item", menu) end
  local bar = xml:match('^<window[^>]* menubar="([^"]+)"')
  if bar then o.menubar = bar end
  if c.element == "menubar" then G.menubars[#G.menubars + 1] = id end
  return o
end

local function newId(prefix)
  G.counter = G.counter + 1
  local id = prefix .. G.counter
  if chance(0.03) then id = pick(G.ids).id end  -- one already used
  return id
end

-- The parents CreateObject is given: containers of the application, made
-- ones, any, none.
local function parentId()
  local r = R(10)
  if r <= 5 then return pick({"main", "dlg", "child", "left", "right", "pg1", "pv", "scg", "root", "top",
                              "spv", "childg", "dlgg", "scgin", "vg", "hspl"}) end
  if r <= 7 and #G.made > 0 then return pick(G.made) end
  if r == 8 then return "NIL" end
  return anyId()
end

local emit  -- forward

-- One command line (with its number).
local function call(args)
  G.n = G.n + 1
  G.calls = G.calls + 1
  local parts = {}
  for i, v in ipairs(args) do parts[i] = literal(v) end
  G.out[#G.out + 1] = G.indent .. "c(" .. G.n .. ", " .. table.concat(parts, ", ") .. ")"
end

local function block(opener, body)
  G.n = G.n + 1
  G.out[#G.out + 1] = G.indent .. opener:gsub("#", tostring(G.n))
  local indent = G.indent
  G.indent = indent .. "  "
  G.depth = G.depth + 1
  body()
  G.depth = G.depth - 1
  G.indent = indent
  G.out[#G.out + 1] = indent .. "end)"
end

-- CreateObject of an object of class c for the given parent (junk XML now
-- and then); returns its id.
local function makeObject(c, parent)
  local id = newId("o")
  local xml = chance(0.05) and pick({"", "<", "<button", "<nothing/>", "BIG"}) or snippet(c, id)
  call({"CreateObject", xml, parent})
  G.made[#G.made + 1] = id
  G.ids[#G.ids + 1] = register(id, c, xml, parent)
  return id
end

-- CreateDialog of a dialog (now and then of another class) for the given
-- parent; returns its id.
local function makeDialog(parent)
  local id = newId("d")
  local c = G.ref.classes[chance(0.7) and 2 or R(0, #G.ref.classes)]
  local xml = snippet(c, id)
  call({"CreateDialog", xml, parent})
  G.dialogs[#G.dialogs + 1] = id
  local o = register(id, G.ref.classes[2], xml, parent)
  o.owner = xml:match('^<[%w_]+[^>]* parent="([^"]+)"') or parent
  G.ids[#G.ids + 1] = o
  return id
end

local syncAttributes = {"CompareItems", "Paint", "StartEditing", "ContextMenu", "*", "Active", "Pressed",
                        "ValueChange", "Selected", "SortColumn", "Level", "Text", "HasChanged", "CloseRequest"}
local dialogs = {"dlg", "fd"}

-- A nested loop opened by the script: a requester, a modal dialog or a
-- context menu (opened by a right click), each with something to end it
-- (a timer that calls EndModal, presses Escape or does anything else).
-- A command that frees, or takes away, what a nested loop runs on: the
-- application, the dialog, the widget or its window.
local function freeing(target, dialog)
  local o = dialog and G.byId[dialog]
  if dialog and chance(o and o.owner and 0.6 or 0.3) then
    -- The dialog the loop runs in, or the one it belongs to.
    local free = dialog
    if o and o.owner and chance(0.7) then
      free = o.owner
      if G.byId[free] and G.byId[free].owner and chance(0.3) then free = G.byId[free].owner end
    end
    call({"FreeDialog", free})
    return
  end
  local r = R(8)
  if r == 1 then
    call({"FreeApp"})
    if chance(0.5) then call({"CreateApp", "DEFINITION"}) end
  elseif r == 2 then
    call({"CreateApp", "DEFINITION"})
  elseif r == 3 then
    call({"FreeDialog", dialog or pick({"dlg", "fd"})})
  elseif r == 4 then
    call({"FreeDialog", pick({"dlg", "fd", "main", "child"})})
  elseif r == 5 and target then
    local o = G.byId[target]
    call({"DoMethod", o and o.parent and o.parent.id or "main", "Remove", target})
  elseif r == 6 and target then
    call({"FreeObject", target})
  elseif r == 7 then
    call({"Set", pick({"main", "dlg", dialog or "child"}), "Open", false})
  else
    call({"DoMethod", "app", "RemoveWindow", pick({"main", "child", dialog or "dlg"})})
  end
end

-- The dialog an object sits in, if any.
local function dialogOf(id)
  local o = G.byId[id]
  while o do
    if o.element == "dialog" or o.element == "finddialog" then return o.id end
    o = o.parent
  end
end

-- Whether an id names a dialog of the definition or one the script made.
local function isDialog(id)
  local o = G.byId[id]
  return o and (o.element == "dialog" or o.element == "finddialog") or false
end

-- CreateDialog of a plain dialog that belongs to the given one (E's
-- choice: its id is neither in G.ids nor in G.dialogs, so that what R
-- picks from those stays the same); returns its id.
local function childDialog(owner)
  G.extra = G.extra + 1
  local id = "cd" .. G.extra
  call({"CreateDialog", '<dialog id="' .. id .. '"><vgroup><button>c</button></vgroup></dialog>', owner})
  G.byId[id] = {id = id, element = "dialog", class = G.ref.classes[2], children = {}, made = true, owner = owner}
  return id
end

-- Opens a block without counting it as a level of nesting: the calls in it
-- are written as they would be one level up.
local function wrapper(opener, body)
  G.depth = G.depth - 1
  block(opener, body)
  G.depth = G.depth + 1
end

local function nestedLoop()
  local r = R(3)
  local ms = R(20, 500)
  local target, dialog, ownerFreed, modal
  if r == 2 then
    dialog = pick(dialogs)
    if #G.dialogs > 0 and chance(0.5) then dialog = pick(G.dialogs) end
    -- Now and then a dialog of that one's runs instead.
    if chance(0.5) then dialog = makeDialog(dialog) end
    -- Now and then the dialog that runs belongs to another dialog, which a
    -- timer frees while the modal loop runs: the dialog picked, or one made
    -- for it (the calls of R's choices keep naming the dialog picked, so
    -- that R's numbers stay the same).
    if E() < 0.4 then
      local o = G.byId[dialog]
      local owner = o and o.owner
      if not (owner and isDialog(owner)) then
        owner = dialog
        modal = childDialog(owner)
      end
      ownerFreed = {owner = owner, ms = E(20, 300)}
    end
  elseif r == 3 then
    target = pick(G.contextTargets)
    if chance(0.35) then target = pick(G.dialogTargets) end
    dialog = dialogOf(target)
    if dialog then call({"Set", dialog, "Open", true}) end
  end
  -- A context menu of a widget in a dialog, when the widget tells of its
  -- context menu (the ContextMenu message comes just before the menu
  -- opens): the timer starts with the message, so that it comes while the
  -- menu is open, and it frees the dialog more often than not. Escape
  -- closes the menu after the timer.
  local menuTimed = r == 3 and dialog and G.menuNotifiers[target]
  -- A context menu of a widget in a window: the timer started with the
  -- message frees the application or makes it again while the menu is open.
  local appTimed = r == 3 and not dialog and G.menuNotifiers[target] and E() < 0.5
  local escapeMs
  -- One to three calls inside the loop: frees of what it runs on, or any.
  local function freesOrCalls()
    for _ = 1, R(1, 3) do
      if chance(0.5) then freeing(target, dialog) else emit() end
    end
  end
  local function loop()
    local timed = chance(0.7)
    if menuTimed and (timed or D() < 0.5) then
      local due = D(30, 250)
      escapeMs = due + D(300, 700)
      local freeFirst = D() < 0.7
      block("on(#, \"ContextMenu\", nil, function(m)", function()
        wrapper("later(#, " .. due .. ", function()", function()
          if freeFirst or not timed then call({"FreeDialog", dialog}) end
          if timed then freesOrCalls() end
        end)
      end)
    elseif appTimed then
      local due = E(30, 250)
      escapeMs = due + E(300, 700)
      block("on(#, \"ContextMenu\", nil, function(m)", function()
        wrapper("later(#, " .. due .. ", function()", function()
          local which = E(3)
          if which <= 2 then call({"FreeApp"}) end
          if which >= 2 then call({"CreateApp", "DEFINITION"}) end
          if timed then freesOrCalls() end
        end)
      end)
    elseif timed then
      block("later(#, " .. ms .. ", function()", function()
        freesOrCalls()
      end)
    end
    if r == 1 then
      call({"Request", pick({"Title", "", "BIG"}), pick({"Body", "", "a\0b"}),
            pick({"OK", "OK|Cancel", "Yes|No|Cancel", "A|B|C", "", "|"}), pick({"information", "warning", "nonsense"})})
    elseif r == 2 then
      if chance(0.6) then
        block("later(#, " .. R(20, 600) .. ", function()", function()
          if chance(0.3) then emit() end
          call({"DoMethod", modal or dialog, "EndModal", R(0, 9), chance(0.3) and 1 or nil})
        end)
      end
      if ownerFreed then
        block("later(#, " .. ownerFreed.ms .. ", function()", function()
          call({"FreeDialog", ownerFreed.owner})
        end)
      end
      call({"DoMethod", modal or dialog, "ShowModal"})
    else
      local escape = R(100, 800)
      call({"menu", target, escapeMs or escape, R(0, 30), R(0, 60)})
    end
  end
  -- A dialog just opened is not on the screen yet: its widgets are clicked
  -- a moment later.
  if r == 3 and dialog then
    local delay = chance(0.7) and R(150, 400) or D(150, 400)
    block("later(#, " .. delay .. ", function()", loop)
  else
    loop()
  end
end

-- Shapes of a few calls that single random calls seldom make.
local shapes = {}

-- The entries (nodes and leaves) under a tree or node of the definition.
local function entriesOf(o, list)
  list = list or {}
  for _, ch in ipairs(o.children) do
    if ch.id and (ch.element == "node" or ch.element == "leaf") then
      list[#list + 1] = ch
      entriesOf(ch, list)
    end
  end
  return list
end

-- A node inside another node of a tree being edited (its Edit), then a
-- moment later (or at once) every node closed: Close of a node around it
-- or of the root. Every choice is E's.
local function editThenClose()
  local candidates = {}
  for _, id in ipairs(G.trees) do
    for _, e in ipairs(entriesOf(G.byId[id])) do
      if e.element == "node" and e.parent.element == "node" then candidates[#candidates + 1] = {id, e} end
    end
  end
  if #candidates == 0 then return end
  local tree, node = unpack(candidates[E(#candidates)])
  local closes = {"Root"}
  local a = node.parent
  while a.element == "node" do
    closes[#closes + 1] = a.id
    a = a.parent
  end
  call({"DoMethod", node.id, "Edit"})
  local close = {"DoMethod", tree, "Close", closes[E(#closes)]}
  if E() < 0.25 then
    call(close)
  else
    block("later(#, " .. E(5, 60) .. ", function()", function() call(close) end)
  end
end

-- An entry of a tree shown (made active or opened), then in the same turn
-- the entry, a node around it or every entry taken away, or closed; now and
-- then (E's choice) a nested node edited, then closed, instead.
function shapes.showThenRemove()
  if E() < 0.5 then
    -- R's choices of the shape are drawn all the same and their lines
    -- dropped, so that the rest of the script stays as it was.
    local out, n, calls = G.out, G.n, G.calls
    G.out = {}
    shapes.showThenRemoveShape()
    G.out, G.n, G.calls = out, n, calls
    editThenClose()
    return
  end
  shapes.showThenRemoveShape()
end

function shapes.showThenRemoveShape()
  local tree = G.byId[pick(G.trees)]
  local entries = entriesOf(tree)
  if #entries == 0 then return end
  local e = pick(entries)
  local node = e.element == "node" and e or (e.parent.element == "node" and e.parent or nil)
  if chance(0.6) or not node then
    call({"Set", tree.id, "Active", e.id})
  else
    call({"DoMethod", tree.id, "Open", node.id, chance(0.5) and R(0, 2) or nil})
  end
  if chance(0.3) then emit() end
  local r = R(6)
  if r <= 2 then
    call({"DoMethod", tree.id, "Remove", e.id})
  elseif r <= 4 then
    local a = e.parent
    while a.parent and a.parent.element == "node" and chance(0.5) do a = a.parent end
    call({"DoMethod", tree.id, "Remove", a.element == "node" and a.id or "Active"})
  elseif r == 5 then
    call({"DoMethod", tree.id, chance(0.5) and "Clear" or "Remove", chance(0.5) and "Active" or "Root"})
  else
    call({"DoMethod", tree.id, "Close", pick({"Root", "Active", node and node.id or "Root"})})
  end
end

-- The containers an object id may name: of the definition and made ones.
local function containers()
  local list = {}
  for _, o in ipairs(G.ids) do
    if o.element and (o.element:find("group$") or o.element == "pageview") then list[#list + 1] = o.id end
  end
  return list
end

-- A membership method of a container (Append, Prepend, ...) with an object
-- argument near it: itself, its ancestors and members, objects made for a
-- page view; now and then inside InitChange and ExitChange.
function shapes.membership(target)
  target = target or pick(containers())
  local o = G.byId[target]
  if not (o and o.class) then return end
  local methods = {}
  for _, m in ipairs(reference.all(G.ref, o.class, "methods")) do
    if m.args[1] and m.args[1].text:find("object id") then methods[#methods + 1] = m.name end
  end
  if #methods == 0 then return end
  local change = chance(0.3)
  if change then call({"DoMethod", target, "InitChange"}) end
  call({"DoMethod", target, pick(methods), memberId(target)})
  if change then call({"DoMethod", target, "ExitChange"}) end
end

-- An object made with a page view as its parent, then (now or later) taken
-- into a group.
local bookElements = {"button", "text", "vgroup", "hgroup", "textentry", "pageview", "checkbox"}
function shapes.bookObject()
  local books = {"pv"}
  for _, id in ipairs(G.made) do
    if G.byId[id] and G.byId[id].element == "pageview" then books[#books + 1] = id end
  end
  local c = reference.classOf(G.ref, pick(bookElements), "vgroup")
  local id = makeObject(c, pick(books))
  G.bookMade[#G.bookMade + 1] = id
  if chance(0.6) then
    local groups = containers()
    if chance(0.5) or G.depth >= 2 then
      shapes.membership(pick(groups))
    else
      block("later(#, " .. R(0, 300) .. ", function()", function() shapes.membership(pick(groups)) end)
    end
  end
end

-- A window (of the definition or made, with a menu bar) taken out of the
-- application and freed, then calls on what its menu bar held.
function shapes.windowGone()
  local w = pick({"main", "child", "child"})
  if chance(0.4) then
    w = makeObject(G.ref.classes[1], pick({"NIL", "main"}))
    if chance(0.8) then call({"DoMethod", "app", "AddWindow", w}) end
  end
  local bar = G.byId[w] and G.byId[w].menubar
  if chance(0.7) then call({"Set", w, "Open", true}) end
  block("later(#, " .. R(0, 200) .. ", function()", function()
    call({"DoMethod", "app", "RemoveWindow", w})
    if chance(0.8) then call({"FreeObject", w}) end
    block("later(#, " .. R(20, 300) .. ", function()", function()
      local menus = {}
      local function walk(x)
        for _, ch in ipairs(x.children) do
          if ch.id then menus[#menus + 1] = ch.id end
          walk(ch)
        end
      end
      if bar and G.byId[bar] then menus[1] = bar; walk(G.byId[bar]) end
      for _ = 1, R(1, 3) do
        local id = #menus > 0 and chance(0.8) and pick(menus) or anyId()
        if chance(0.7) then
          call({"Get", id, attributeName(id, "get").name})
        else
          local a = attributeName(id, "set")
          call({"Set", id, a.name, valueFor(a)})
        end
      end
    end)
  end)
end

-- The host's services and the user's input: requesters answered by keys,
-- message ports (with a second host), the tray icon, host displays on their
-- own and inside windows, pointers, display menus; drags, typed text, menu
-- shortcuts, windows closed through the window manager, right clicks on
-- every kind of widget; a cell being edited while its view changes; a
-- comparator and an edit handler that answer at random; large font sizes;
-- crowded groups. Their choices are F's (R is F while they are written),
-- and their calls do not count towards the script's length, so that a seed
-- without them is written as before, calls and all.
local host = {}

local hostTexts = {"Title", "", "a\0b", "BIG", "ünïcode", "%s%n", "line\nbreak", "x"}

-- A key a requester or a menu gets from the user.
local answerKeys = {"Return", "Escape", "Escape", "Return", "Escape", "Down", "Tab", "space", "Escape", "Right", "Return"}

-- Keys (a later block) that answer a loop about to open, once it shows:
-- typed text, then moves and, most of the time, Return or Escape.
local function answerLater()
  block("later(#, " .. R(400, 1200) .. ", function()", function()
    if chance(0.4) then call({"type", pick({"hello", "12", "a b", "-1.5", "Sans 12", "/tmp", "x"}), "top"}) end
    for _ = 1, R(1, 3) do call({"key", pick(answerKeys), "top"}) end
    if chance(0.2) then emit() end
  end)
end

local function options(list)
  local t = {}
  for _, kv in ipairs(list) do
    if chance(0.6) then t[#t + 1] = kv end
  end
  if chance(0.1) then t[#t + 1] = {pick({"nonsense", "buttons", "size", "selected"}), pick(junkValues)} end
  return t
end

function host.requester()
  answerLater()
  local r = R(8)
  if r == 1 then
    call({"call", "message", pick(hostTexts), pick(hostTexts),
          options({{"buttons", pick({"OK", "OK|Cancel", "Yes|No", "Yes|No|Cancel", "A|B|C", "", "|", "a\0b"})},
                   {"icon", pick({"none", "information", "error", "warning", "question", "x"})}})})
  elseif r == 2 then
    call({"call", "filerequest", pick(hostTexts),
          options({{"directory", pick({"/tmp", "", "/nonexistent", "."})}, {"file", pick({"a.txt", "", "x/y"})},
                   {"extensions", pick({"jpg|png", "", "|"})}, {"multiple", pick({true, false})},
                   {"save", pick({true, false})}})})
  elseif r == 3 then
    call({"call", "pathrequest", pick(hostTexts), options({{"path", pick({"/tmp", "", "/nonexistent"})}})})
  elseif r == 4 then
    call({"call", "stringrequest", pick(hostTexts), pick(hostTexts),
          options({{"text", pick(hostTexts)}, {"maxlength", pick({0, 1, 5, 1000, -1})},
                   {"numeric", pick({true, false})}, {"password", pick({true, false})}})})
  elseif r == 5 then
    local entries = {}
    for i = 1, R(0, 30) do entries[#entries + 1] = {i, pick({"one", "two", "x", "", "BIG", "ünï"})} end
    call({"call", "listrequest", pick(hostTexts), pick(hostTexts), entries,
          options({{"selected", pick({1, 2, 0, 40, -1})}})})
  elseif r == 6 then
    call({"call", "fontrequest", pick(hostTexts),
          options({{"face", pick({"Sans", "", "Nothing", "Monospace"})}, {"size", pick({1, 12, 24, 200, 0, -5})}})})
  elseif r == 7 then
    call({"call", "colorrequest", pick(hostTexts), options({{"color", pick({0, 0xFF0000, 0x123456, -1})}})})
  else
    call({"Request", pick(hostTexts), pick(hostTexts), pick({"OK", "OK|Cancel", "Yes|No|Cancel", "A|B|C", "", "|"}),
          pick({"information", "warning", "nonsense"})})
  end
end

local portNames = {"PEER", "MAIN", "p1", "p2", "", "bad name", "a..b", "x/y", string.rep("n", 81), "a\0b"}
function host.ports()
  local r = R(6)
  if r == 1 then
    call({"peer"})
  elseif r == 2 then
    local name = "port" .. R(3)
    call({"make", name, "openport", pick({"p1", "p2", "p1", "", "bad name", "a..b", string.rep("n", 81)})})
    if chance(0.3) then call({"use", name, "close"}) end
  elseif r == 3 then
    call({"use", "port" .. R(3), pick({"close", "name", "isopen"})})
  elseif r == 4 then
    block('on(#, "message", ' .. pick({"nil", "0", "1"}) .. ", function(m)", function()
      for _ = 1, R(1, 3) do emit() end
    end)
  else
    call({"call", "send", pick(portNames), pick({"hello", "", "a\0b", "BIG", "x", string.rep("m", 70000)})})
  end
end

function host.tray()
  local r = R(6)
  if r == 1 then
    call({"call", "tray", pick({1, 2, 99, 0}), pick({"Tip", "", "BIG", "a\0b"})})
  elseif r == 2 then
    call({"call", "tray", pick({4, 1, 0, 300}), pick({4, 1, 2}), pick({0xFF00FF00, 0x80FF0000, {}}), "Tip"})
  elseif r == 3 then
    call({"call", "tray"})
  elseif r == 4 then
    block('on(#, "tray", nil, function(m)', function()
      for _ = 1, R(1, 3) do emit() end
    end)
  else
    -- A right click shows the application's context menu: Escape ends it.
    local button = pick({1, 3, 3})
    if button == 3 then
      block("later(#, " .. R(200, 700) .. ", function()", function()
        if chance(0.3) then emit() end
        call({"key", pick({"Escape", "Escape", "Return", "Down"}), "top"})
      end)
    end
    call({"call", "clicktray", button})
  end
end

-- A random menu bar for a display: titles and labels empty now and then,
-- submenus, separators, shortcuts, check and radio items, wrong shapes.
local function menuBar()
  local function entries(depth)
    local list = {}
    for i = 1, R(0, 4) do
      local r = R(10)
      local e
      -- A wrong entry refuses the whole bar: seldom.
      if r == 3 and R(8) > 1 then r = 4 end
      if r == 1 then
        e = "-"
      elseif r == 2 and depth < 3 then
        local sub = entries(depth + 1)
        sub[#sub + 1] = {"title", chance(0.05) and "a\0b" or pick({"Sub", ""})}
        e = sub
      elseif r == 3 then
        e = pick({"x", 5, {}, true})
      else
        e = {{"label", chance(0.03) and "a\0b" or pick({"Open", "", "_Save", "&Quit", "BIG", "Ctrl+O"})}}
        if chance(0.4) then e[#e + 1] = {"key", pick({"O", "F5", "Ctrl+Shift+S", "", "Nothing", "q"})} end
        if chance(0.3) then e[#e + 1] = {"id", pick({"i1", "i2", "i3"})} end
        if chance(0.2) then e[#e + 1] = {pick({"toggle", "radio"}), true} end
        if chance(0.2) then e[#e + 1] = {pick({"checked", "disabled"}), pick({true, false})} end
      end
      list[#list + 1] = {i, e}
    end
    return list
  end
  local bar = {}
  for i = 1, R(0, 3) do
    local m = entries(1)
    if chance(0.95) then m[#m + 1] = {"title", chance(0.05) and "a\0b" or pick({"File", "", "Edit", "_Help"})} end
    bar[#bar + 1] = {i, m}
  end
  return bar
end

local function displayName() return "d" .. R(2) end
function host.display()
  local r = R(12)
  local d = displayName()
  if r <= 2 then
    local spec = {}
    -- A wrong size refuses the display: seldom.
    for _, kv in ipairs({{"width", chance(0.85) and pick({320, 100, 1}) or pick({0, -5, 5000})},
                         {"height", chance(0.85) and pick({240, 80, 1}) or 0},
                         {"title", pick(hostTexts)}, {"x", R(0, 800)}, {"y", R(0, 600)},
                         {"sizeable", pick({true, false})}, {"borderless", pick({true, false})},
                         {"noclose", pick({true, false})}, {"noquit", pick({true, false})}}) do
      if chance(0.5) then spec[#spec + 1] = kv end
    end
    if chance(0.5) then spec[#spec + 1] = {"menu", menuBar()} end
    call({"make", d, "display", spec})
  elseif r == 3 then
    call({"use", d, "menu", chance(0.85) and menuBar() or nil})
  elseif r == 4 then
    call({"use", d, "menustate", pick({"i1", "i2", "i3", "x"}),
          chance(0.7) and {{pick({"checked", "disabled"}), pick({true, false, 1})}} or nil})
  elseif r == 5 then
    call({"use", d, pick({"fill", "line"}), R(-10, 300), R(-10, 200), R(-10, 300), R(-10, 200), 0xFF8800})
  elseif r == 6 then
    call({"use", d, pick({"size", "move"}), R(-5, 900), R(-5, 700)})
  elseif r == 7 then
    call({"use", d, pick({"show", "noquit"}), pick({true, false})})
  elseif r == 8 then
    call({"use", d, pick({"title", "blit", "vwait", "mouse", "close"}), pick({"T", "", 1, 2})})
  elseif r == 9 then
    call({"use", d, "pointer", pick({"arrow", "busy", {raw = "nil"}, "x"})})
    if chance(0.5) then call({"use", d, pick({"showpointer", "movepointer"}), pick({true, false, 5}), 5}) end
  elseif r == 10 then
    block('on(#, "display", ' .. pick({"nil", "0", "1"}) .. ", function(m)", function()
      for _ = 1, R(1, 3) do emit() end
    end)
  else
    -- The user: a click on the display (it sits at x, y given) or a menu
    -- shortcut, Escape after a menu opened by F10.
    if chance(0.5) then
      call({"at", R(0, 900), R(0, 700), pick({1, 1, 3})})
    else
      call({"key", pick({"Ctrl+O", "Ctrl+q", "F5", "Ctrl+Shift+S", "F10", "Alt+f"}), "top"})
      block("later(#, " .. R(200, 600) .. ", function()", function() call({"key", "Escape", "top"}) end)
    end
  end
end

function host.hostDisplay()
  local r = R(9)
  local h = pick({"h1", "h1", "h2", "h3"})
  if r == 1 then
    call({"make", h, "hostdisplay", pick({1, 2, 3, 0, -1, 1.5}), pick({64, 1, 0, 2000, 100000}), pick({48, 1, 0, 300})})
  elseif r == 2 then
    call({"Set", "cv", "Display", pick({1, 2, 3, 0, -1})})
  elseif r == 3 then
    local parent = pick({"pg4", "buttons", "left", "childg", "dlgg", "spv"})
    makeObject(reference.classOf(G.ref, "corvantis", "vgroup"), parent)
    G.out[#G.out] = G.out[#G.out]:gsub("<corvantis id=\"([%w]+)\"/>",
      '<corvantis id="%1" display="' .. pick({1, 2, 3, 9}) .. '"' .. (chance(0.5) and ' fixwidth="false"' or "") .. "/>")
  elseif r == 4 then
    call({"use", h, pick({"fill", "line"}), R(-10, 100), R(-10, 60), R(-10, 100), R(-10, 60), 0x00FF00})
  elseif r == 5 then
    call({"use", h, pick({"size", "plot"}), R(-2, 400), R(-2, 300), 0xFF0000})
  elseif r == 6 then
    call({"use", h, pick({"vwait", "isopen", "close", "showpointer", "movepointer", "blit"}), pick({true, 1, 2, 5}), 3})
  elseif r == 7 then
    call({"use", h, "pointer", pick({{raw = "nil"}, "arrow", "busy", {raw = "corvantis.pointer(4, 4, 0xFFFFFFFF)"}})})
  elseif r == 8 then
    -- The user on the widget that shows it: clicks, drags, typed keys.
    call({pick({"click", "menu"}), "cv", R(0, 60), R(0, 40)})
    if chance(0.6) then call({"type", pick({"abc", "Q", "1 2"})}) end
  else
    call({"FreeObject", "cv"})
  end
end

function host.pointers()
  local p = "p" .. R(2)
  if chance(0.5) then
    call({"make", p, "pointer", pick({1, 16, 256, 257, 0, -1}), pick({1, 16, 300, 0}),
          pick({0xFF000000, 0x80FFFFFF, {}, "x"}), pick({0, 3, 20, -1}), pick({0, 3, 20})})
  else
    call({"use", p, pick({"free", "free", "size"})})
  end
  if chance(0.4) then
    call({"use", pick({"d1", "d2", "h1", "h2"}), "pointer", "KEPT:" .. p})
  end
end

-- Every widget of the definition and of the script, by id.
local function widgetIds()
  local list = {}
  for _, o in ipairs(G.ids) do
    if o.element and not ({item = 1, column = 1, menu = 1, menubar = 1, accelerator = 1, node = 1, leaf = 1,
                           application = 1, statusbar = 1})[o.element] then
      list[#list + 1] = o.id
    end
  end
  return list
end

function host.input()
  local r = R(10)
  local widgets = widgetIds()
  if r <= 3 then
    -- A right click (the context menu where there is one), Escape later.
    call({"menu", pick(widgets), R(100, 700), R(0, 60), R(0, 60)})
  elseif r <= 5 then
    local from = pick({"sl", "sb", "hspl", "vspl", "lvn", "lvd", "tv", "tvd", "name", "ed", "pv", "scg", "sc",
                       pick(widgets)})
    call({"drag", from, R(0, 80), R(0, 40), chance(0.6) and from or pick(widgets), R(0, 200), R(0, 100),
          pick({1, 1, 1, 3, 2})})
  elseif r <= 7 then
    if chance(0.6) then call({"click", pick({"name", "ed", "cmb", "lvd", "tvd", "lvn", "cv", pick(widgets)}), R(0, 30), R(0, 20)}) end
    call({"type", pick({"hello world", "x", "12345", "A-Z", "Sans 12", "tab "})})
    if chance(0.4) then call({"key", pick({"Return", "Tab", "Escape", "BackSpace", "Down"})}) end
  elseif r <= 9 then
    call({"key", pick({"Ctrl+N", "Ctrl+Shift+F1", "Alt+x", "Ctrl+F5", "Ctrl+F3", "F10", "Alt+f", "Alt+h",
                       "Ctrl+c", "Ctrl+v", "Ctrl+a", "Shift+F10"})})
    block("later(#, " .. R(200, 700) .. ", function()", function() call({"key", "Escape"}) end)
  else
    -- The window manager closes a window (its close button), now and then
    -- with a handler of the request doing more.
    if chance(0.4) then
      block('on(#, "CloseRequest", ' .. pick({"nil", "0", "1"}) .. ", function(m)", function()
        for _ = 1, R(1, 3) do emit() end
      end)
    end
    local w = pick({"main", "child", "dlg"})
    if chance(0.5) then call({"Set", w, "Open", true}) end
    call({"close", w})
  end
end

-- A cell of a view being edited (its Edit, a double click or F2), then,
-- now or a moment later, the view, its group or its window changed. Half
-- the time a modal dialog runs first, the main window clicked while it
-- runs, and the edit comes a moment after the dialog has ended (the main
-- window active again, the pointer over it).
local editable = {{"lvd", "lvi1"}, {"tvd", "dl1"}, {"lvn"}, {"tv", "l1"}, {"tvd", "dn1"}, {"lvl"}, {"tvd", "dn2"},
                  {"tv", "n2"}}
local changes = {{"Disabled", true}, {"Disabled", true}, {"Disabled", false}, {"Hidden", true},
                 {"Visible", false}, {"Open", false}, {"FontSize", 30}, {"Active", 0}}
local function editThenChange(disable)
  local e = pick(editable)
  if e[2] and chance(0.6) then
    call({"DoMethod", e[2], "Edit"})
  elseif chance(0.5) then
    call({"dclick", e[1], R(5, 40), R(25, 45)})
  else
    call({"click", e[1], R(5, 40), R(25, 45)})
    call({"key", "F2"})
  end
  local target = pick({e[1], e[1], e[1], G.byId[e[1]].parent.id, "main", "right", "left"})
  local change = pick(changes)
  -- After a modal dialog: most often the view itself disabled.
  if disable and chance(0.6) then target, change = e[1], changes[1] end
  local function apply()
    if target == "main" and change[1] ~= "Disabled" then target = e[1] end
    call({"Set", target, change[1], change[2]})
    if chance(0.3) then emit() end
  end
  if chance(0.4) then apply() else block("later(#, " .. R(20, 400) .. ", function()", apply) end
end

function host.editing()
  if chance(0.5) then return editThenChange() end
  G.extra = G.extra + 1
  local dialog = "hd" .. G.extra
  call({"CreateDialog", '<dialog id="' .. dialog .. '"><vgroup><button>d</button></vgroup></dialog>',
        pick({"child", "main", "dlg"})})
  block("later(#, " .. R(50, 200) .. ", function()", function()
    call({"click", pick(widgetIds()), R(0, 60), R(0, 40), 1})
  end)
  block("later(#, " .. R(300, 600) .. ", function()", function()
    call({"key", pick({"Escape", "space", "Return"}), "top"})
  end)
  call({"DoMethod", dialog, "ShowModal"})
  block("later(#, " .. R(10, 200) .. ", function()", function() editThenChange(true) end)
end

-- A comparator and an edit handler that answer at random, then calls that
-- sort and edit.
function host.randomAnswers()
  call({"answers", pick({"CompareItems", "CompareItems", "StartEditing"}), R(1, 1000000), R(5, 300)})
  local views = {"lvn", "lvd", "lvl", "tv", "tvd"}
  for _ = 1, R(1, 4) do
    local v = pick(views)
    local r = R(6)
    if r == 1 then
      call({"DoMethod", v, "Sort", pick({0, 1, "Reverse", nil})})
    elseif r == 2 then
      call({"Set", v, "SortColumn", R(-1, 2)})
    elseif r == 3 then
      call({"DoMethod", v, "Insert", pick({"Sorted", "Bottom", "Top", 1}), text(), text()})
    elseif r == 4 then
      call({"DoMethod", pick({"lvi1", "dl1", "l1", "n2"}), "Edit"})
    elseif r == 5 then
      call({"click", v, R(5, 60), R(2, 12)})  -- the header: sorts where it may
    else
      emit()
    end
  end
end

-- Large font sizes: 40 and up on radio groups and anything.
function host.fontSize()
  call({"Set", pick({"rd", "rd", "ch", "cb", "lvd", "tv", "ok", "name", "st", "pv", pick(G.ids).id}), "FontSize",
        pick({40, 48, 64, 100, 120, 200, 500, 32767})})
end

-- Crowded horizontal groups: a page view of several pages (or another
-- object) made in one, several times.
function host.crowd()
  local group = pick({"top", "buttons", "pg4", "hspl"})
  for _ = 1, R(1, 4) do
    if chance(0.5) then
      G.counter = G.counter + 1
      local pages = {}
      for i = 1, R(2, 6) do
        pages[i] = '<vgroup title="' .. pick({"Page", "A longer page title", "P" .. i}) .. '"><text>t</text></vgroup>'
      end
      call({"CreateObject", '<pageview id="o' .. G.counter .. '">' .. table.concat(pages) .. "</pageview>", group})
    end
    local c = reference.classOf(G.ref, pick({"pageview", "pageview", "listview", "treeview", "textview", "hgroup"}),
                                "hgroup")
    if c then makeObject(c, group) end
  end
end

-- Host calls made before the application is: nothing has been on the
-- screen yet.
function host.first()
  for _ = 1, R(1, 3) do
    local r = R(4)
    if r <= 2 then host.requester()
    elseif r == 3 then host.display()
    else host.ports() end
  end
end

local hostShapes = {
  {host.requester, 3}, {host.ports, 2}, {host.tray, 1}, {host.display, 3}, {host.hostDisplay, 2},
  {host.pointers, 1}, {host.input, 5}, {host.editing, 2}, {host.randomAnswers, 1}, {host.fontSize, 1},
  {host.crowd, 1},
}
local hostWeight = 0
for _, s in ipairs(hostShapes) do hostWeight = hostWeight + s[2] end

-- Writes a shape with the numbers of another stream, its calls not
-- counted. The lists R picks from are as they were after it: what the shape
-- made is known by id only, under ids of its own (from counter key, which
-- starts at base).
local function withStream(stream, key, base, fn)
  local saved, calls, counter = R, G.calls, G.counter
  local lists = {G.ids, G.made, G.dialogs, G.bookMade, G.menubars, G.trees}
  local lengths = {}
  for i, l in ipairs(lists) do lengths[i] = #l end
  R, G.counter = stream, G[key] or base
  fn()
  G[key] = G.counter
  R, G.calls, G.counter = saved, calls, counter
  for i, l in ipairs(lists) do
    for j = #l, lengths[i] + 1, -1 do l[j] = nil end
  end
end

-- A host shape with F's numbers.
local function withF(fn) withStream(F, "hostCounter", 5000, fn) end

local function hostShape()
  withF(function()
    local w = R(hostWeight)
    for _, s in ipairs(hostShapes) do
      w = w - s[2]
      if w <= 0 then return s[1]() end
    end
  end)
end

-- ---------------------------------------------------------------- H's shapes

-- What notifies, and the calls that make it notify: {attribute, {call}...}.
local notifiers = {
  {"CompareItems", {"DoMethod", "lvn", "Sort"}, {"DoMethod", "lvd", "Sort"}, {"DoMethod", "lvl", "Sort"},
   {"DoMethod", "lvd", "Insert", "Sorted", "n1", "n2"}},
  {"StartEditing", {"DoMethod", "lvd", "Edit", 0, 0}, {"DoMethod", "lvn", "Edit", 1, 0},
   {"DoMethod", "lvl", "Edit", 0, 0}},
  {"Active", {"Set", "lvd", "Active", 1}, {"Set", "lvb", "Active", 0}, {"Set", "ch", "Active", 0},
   {"Set", "rd", "Active", 1}, {"Set", "pv", "Active", 1}, {"Set", "lvn", "Active", 2}},
  {"Selected", {"Set", "cb", "Selected", false}, {"Set", "tgl", "Selected", true},
   {"Set", "cmb", "Selected", 1}},
  {"Level", {"Set", "sl", "Level", 7}},
  {"HasChanged", {"Set", "ed", "Text", "changed"}},
  {"ContextMenu", {"menu", "lvd", 400, 10, 10}, {"menu", "ok", 400, 5, 5}, {"menu", "tv", 400, 10, 10}},
}

-- Acts on the object that notified (the handler's m.id).
local notifier = {raw = "m.id"}
local selfActs = {
  function() return {"DoMethod", notifier, "Remove", pick({"Active", "First", "Last", 0, 1, -1})} end,
  function() return {"DoMethod", notifier, "Clear"} end,
  function() return {"DoMethod", notifier, "Sort"} end,
  function() return {"DoMethod", notifier, "Insert", pick({"Bottom", "Top", "Sorted", 0}), "x", "y"} end,
  function() return {"DoMethod", notifier, "Exchange", 0, pick({1, "Last", "Next"})} end,
  function() return {"DoMethod", notifier, "Move", 0, pick({1, "Last"})} end,
  function() return {"DoMethod", notifier, "Select", pick({"Active", "All", 0, 2}), pick({"On", "Off", "Toggle", "Ask"})} end,
  function() return {"DoMethod", notifier, "Jump", pick({"Top", "Bottom", "Active", 1})} end,
  function() return {"DoMethod", notifier, "Edit", R(0, 2), R(0, 1)} end,
  function() return {"DoMethod", notifier, "Rename", "Active", "r", "s"} end,
  function() return {"DoMethod", notifier, pick({"RemoveColumn", "InsertColumn"}), 0} end,
  function() return {"DoMethod", notifier, pick({"GetEntry", "GetSelection", "GetState"}), 0, 0} end,
  function()
    return {"Set", notifier, pick({"userdata", "notifydata", "NoNotify", "Active", "First", "Quiet", "Disabled",
                               "Hide", "Open", "Text", "Level", "Selected", "SortColumn", "Title"}),
            pick({0, 1, 2, -1, true, false, "x", "Off", "BIG"})}
  end,
  function()
    local a = pick(G.allAttributes)
    return {"Set", notifier, a.name, valueFor(a)}
  end,
  function() return {"Get", notifier, pick({"Active", "Entries", "Text", "Level", "Selected", "userdata", "First"})} end,
  function() return {"FreeObject", notifier} end,
  function() return {"Notify", notifier, pick({"Active", "CompareItems", "Selected"}), pick({0, 1, false})} end,
}

-- A handler of the next message of an attribute that acts on the object
-- that sent it: at once, and now and then from a timer it starts (which
-- runs once the synchronous call has returned); then the calls that make
-- such a message.
local function selfActing()
  local n = pick(notifiers)
  local answer = pick({"nil", "0", "1", "-1"})
  block('on(#, "' .. n[1] .. '", ' .. answer .. ", function(m)", function()
    for _ = 1, R(1, 4) do call(pick(selfActs)()) end
    if chance(0.3) then
      block("later(#, " .. pick({0, 10, 100}) .. ", function()", function()
        for _ = 1, R(1, 3) do call(pick(selfActs)()) end
      end)
    end
  end)
  for _ = 1, R(1, 2) do call(n[R(2, #n)]) end
end

-- Dialogs shown modally inside each other, 3 to 5 deep, each from a timer
-- of the loop of the one below; from the innermost, timers end them in an
-- order of their own (EndModal of a dialog below the top marks it to end
-- once the ones above it have), keep or free them, and now and then free
-- one or show a requester on top. The runner's Escape ends what stays.
local function nestedDialogs()
  local depth = R(3, 5)
  local ids = {}
  for i = 1, depth do
    G.nested = (G.nested or 0) + 1
    ids[i] = "nd" .. G.nested
  end
  local function level(i)
    local owner = i == 1 and pick({"main", "dlg"}) or (chance(0.6) and ids[i - 1] or pick({"main", "child"}))
    call({"CreateDialog", '<dialog id="' .. ids[i] .. '" title="N' .. i .. '"><vgroup><textentry>n</textentry>' ..
          '<button>b</button></vgroup></dialog>', owner})
    block("later(#, " .. R(20, 150) .. ", function()", function()
      if i < depth then
        level(i + 1)
        return
      end
      -- The innermost: the levels end in a random order.
      local order = {}
      for k = 1, depth do order[k] = ids[k] end
      for k = depth, 2, -1 do
        local j = R(1, k)
        order[k], order[j] = order[j], order[k]
      end
      local ms = 0
      for _, id in ipairs(order) do
        ms = ms + R(10, 200)
        block("later(#, " .. ms .. ", function()", function()
          local r = R(10)
          if r <= 6 then
            call({"DoMethod", id, "EndModal", R(0, 9), chance(0.3) and 1 or nil})
          elseif r <= 7 then
            call({"FreeDialog", id})
            call({"DoMethod", id, "EndModal", R(0, 9)})
          elseif r <= 8 then
            call({"Set", id, "Open", false})
          elseif r <= 9 then
            call({"DoMethod", id, "ShowModal"})
          else
            call({"Request", "T", "B", pick({"OK", "A|B"}), "information"})
          end
        end)
      end
    end)
    call({"DoMethod", ids[i], "ShowModal"})
    if chance(0.5) then call({"FreeDialog", ids[i]}) end
  end
  level(1)
end

-- Writes one of H's shapes with H's numbers, its calls not counted and
-- the lists R picks from as they were before it.
local function withH(fn)
  local saved, calls, counter = R, G.calls, G.counter
  local lists = {G.ids, G.made, G.dialogs, G.bookMade, G.menubars, G.trees}
  local lengths = {}
  for i, l in ipairs(lists) do lengths[i] = #l end
  R = H
  fn()
  R, G.calls, G.counter = saved, calls, counter
  for i, l in ipairs(lists) do
    for j = #l, lengths[i] + 1, -1 do l[j] = nil end
  end
end


-- Edge values, with I's numbers.
-- Texts at and past the edges of UTF-8: code points past U+10FFFF, five-
-- and six-byte forms, surrogates (alone and paired), overlong forms, cut
-- sequences, stray bytes; and valid ones at the edges (U+10FFFF, U+FFFF,
-- U+10000, a byte order mark, a tag character), so that both sides show.
local edgeTexts = {
  "\244\144\128\128", "a\244\144\128\128b", "\247\191\191\191", "\248\136\128\128\128",
  "\252\132\128\128\128\128", "\237\160\128", "\237\191\191", "x\237\160\189\237\184\128y",
  "\192\128", "\193\191", "\224\128\175", "\240\128\128\175", "\226\130", "ok\240\159\152",
  "\128", "\191\191", "\254\255", "\255",
  "\244\143\191\191", "\239\191\191", "\240\144\128\128", "\239\187\191BOM", "\243\160\128\129",
  "\240\159\152\128 \228\184\173 \216\185",
}
-- Font names: real ones with spaces, digits and scripts, and names that
-- would end a name inside GTK's style sheet.
local fontNames = {
  "DejaVu Sans Bold 12", "Noto Sans CJK JP", "Monospace", "Serif Italic", "", string.rep("W", 300),
  'x"; background-color: red; font-family: "y', "line\nbreak", "a;b", "a{b}", "}*{color:red", "a\\b",
  "tab\tx", "\27x", "/* c */", "\244\144\128\128", "\237\160\128",
}
local quietLists = {"lvn", "lvd", "lvb", "lvl", "tv", "tvd", "tvt"}
local changeGroups = {"root", "top", "left", "right"}
local pasteTargets = {"name", "ed"}

local function edgeShape()
  withStream(I, "edgeCounter", 7000, function()
    local r = R(12)
    if r <= 5 then
      -- An edge text in a string attribute of an object of the definition.
      local o = pick(G.ids)
      local list = {}
      for _, a in ipairs(o.class and reference.all(G.ref, o.class, "attributes") or {}) do
        if a.set and (a.type or ""):lower():find("string") then list[#list + 1] = a.name end
      end
      call({"Set", o.id, #list > 0 and pick(list) or pick({"Text", "Title", "Tooltip"}), pick(edgeTexts)})
    elseif r <= 8 then
      call({"Set", pick(G.ids).id, "FontName", pick(fontNames)})
    elseif r <= 10 then
      -- A timer pastes while a Paste waits for the clipboard.
      block("later(#, " .. pick({0, 0, 1, 10}) .. ", function()", function()
        call({"DoMethod", pick(pasteTargets), "Paste"})
      end)
      call({"DoMethod", pick(pasteTargets), "Paste"})
    else
      -- Quiet set inside a group's change, and perhaps left on.
      local group, list = pick(changeGroups), pick(quietLists)
      call({"DoMethod", group, "InitChange"})
      call({"Set", list, "Quiet", pick({false, true, 0, 1})})
      if chance(0.5) then call({"Set", list, "Quiet", pick({false, true})}) end
      call({"DoMethod", group, "ExitChange", pick({0, 1})})
      if chance(0.5) then call({"Set", list, "Quiet", false}) end
    end
  end)
end

-- One random call (or a block holding some); now and then (F's choice) a
-- host shape before it, (I's choice) an edge shape, and (H's choice) one of
-- H's shapes.
emit = function()
  if I() < 0.03 then edgeShape() end
  if F() < 0.07 then hostShape() end
  local h = H()
  if h < 0.03 then
    withH(selfActing)
  elseif h < 0.04 and G.depth < 2 then
    withH(nestedDialogs)
  end
  local r = R(1080)
  if r > 1000 then
    if G.depth >= 2 then return call({"pump"}) end
    -- The tree shape seldom: its fault ends nearly every run that has it.
    local k = R(10)
    if k == 1 then shapes.showThenRemove()
    elseif k <= 4 then shapes.membership()
    elseif k <= 7 then shapes.bookObject()
    else shapes.windowGone() end
    return
  end
  if r <= 190 then
    local id = anyId()
    G.target = id
    local args = {"Set", id}
    for _ = 1, chance(0.15) and R(2, 3) or 1 do
      local a = attributeName(id, "set")
      args[#args + 1] = chance(0.05) and pick({"userdata", "notifydata", "NoNotify"}) or a.name
      args[#args + 1] = valueFor(a)
    end
    call(args)
  elseif r <= 270 then
    local id = anyId()
    call({"Get", id, chance(0.05) and pick({"class", "userdata", "notifydata"}) or attributeName(id, "get").name})
  elseif r <= 540 then
    -- Methods of the object's class, most of all the membership ones.
    local id = anyId()
    call((methodCall(id)))
  elseif r <= 580 then
    local id = anyId()
    call({"Notify", id, attributeName(id, "notify").name, pick({0, 1, true, false, 2, "x"})})
  elseif r <= 640 then
    makeObject(G.ref.classes[R(0, #G.ref.classes)], parentId())
  elseif r <= 675 then
    call({"FreeObject", chance(0.7) and #G.made > 0 and pick(G.made) or anyId()})
  elseif r <= 700 then
    makeDialog(pick({"main", "dlg", "child", "NIL", anyId()}))
  elseif r <= 722 then
    call({"FreeDialog", chance(0.6) and #G.dialogs > 0 and pick(G.dialogs) or pick({"dlg", "fd", anyId()})})
  elseif r <= 729 then
    local xml = pick({"DEFINITION", "DEFINITION", "<application/>", "", snippet(G.ref.classes[0], "w9")})
    call({"CreateApp", xml})
    if xml ~= "DEFINITION" and chance(0.8) then call({"CreateApp", "DEFINITION"}) end
  elseif r <= 822 then
    -- A few calls on one object in the same turn: a value set, then what
    -- changes its contents.
    local o = pick(G.ids)
    if o.class then
      G.target = o.id
      for _ = 1, R(2, 4) do
        if chance(0.35) then
          local a = attributeName(o.id, "set")
          call({"Set", o.id, a.name, valueFor(a)})
        else
          call((methodCall(o.id)))
        end
      end
    end
  elseif r <= 827 then
    call({"FreeApp"})
    if chance(0.8) then call({"CreateApp", "DEFINITION"}) end
  elseif r <= 840 then
    call({"pump"})
  elseif r <= 855 then
    call({pick({"click", "click", "dclick"}), pick(G.contextTargets), R(0, 30), R(0, 60)})
  elseif r <= 865 then
    call({"key", pick({"Escape", "Return", "F2", "Tab", "space", "Down", "Delete", "Menu"})})
  elseif G.depth >= 2 then
    call({"pump"})
  elseif r <= 910 then
    block("later(#, " .. pick({0, 1, 10, 50, 200, R(0, 600)}) .. ", function()", function()
      for _ = 1, R(1, 4) do emit() end
    end)
  elseif r <= 960 then
    local attribute = pick(syncAttributes)
    local answer = pick({"nil", "0", "1", "-1", "2"})
    block('on(#, "' .. attribute .. '", ' .. answer .. ", function(m)", function()
      for _ = 1, R(1, 4) do emit() end
    end)
  else
    nestedLoop()
  end
end

-- The script of a seed: about `calls` commands in steps of one to six.
function M.script(seed, calls, definitionPath)
  R = newRandom(seed)
  D = newRandom(seed + 1000003)
  E = newRandom(seed + 2000029)
  F = newRandom(seed + 3000017)
  H = newRandom(seed + 4000037)
  I = newRandom(seed + 5000011)
  local f = assert(io.open(definitionPath, "rb"))
  local xml = f:read("*a")
  f:close()
  G = {ref = reference.read(GENERATOR_REFERENCE), out = {}, n = 0, calls = 0, indent = "", depth = 0,
       counter = 0, made = {}, dialogs = {}, ids = {}, byId = {}, allAttributes = {}, allMethods = {},
       contextTargets = {}, dialogTargets = {}, menuNotifiers = {}, trees = {}, bookMade = {}, menubars = {},
       extra = 0}
  -- The objects of the definition, with their classes and containers.
  local stack = {}
  for close, element, attrs in xml:gmatch("<(/?)([%w_]+)([^>]*)>") do
    local empty = attrs:sub(-1)
    if close == "/" then
      table.remove(stack)
    else
      local parent = stack[#stack]
      local o = {element = element, parent = parent, children = {},
                 class = reference.classOf(G.ref, element, parent and parent.element), id = attrs:match('id="([^"]+)"')}
      if parent then parent.children[#parent.children + 1] = o end
      if o.id then
        G.ids[#G.ids + 1] = o
        G.byId[o.id] = o
        if attrs:find('contextmenu="') then G.contextTargets[#G.contextTargets + 1] = o.id end
        local notify = attrs:match('notify="([^"]*)"')
        if notify and (";" .. notify .. ";"):find(";ContextMenu;", 1, true) then G.menuNotifiers[o.id] = true end
        if element == "treeview" then G.trees[#G.trees + 1] = o.id end
        o.menubar = element == "window" and attrs:match('menubar="([^"]+)"') or nil
      end
      if empty ~= "/" then stack[#stack + 1] = o end
    end
  end
  for n = 0, #G.ref.classes do
    for _, a in ipairs(G.ref.classes[n].attributes) do G.allAttributes[#G.allAttributes + 1] = a end
    for _, m in ipairs(G.ref.classes[n].methods) do
      if not userOnly[m.name:lower()] then G.allMethods[#G.allMethods + 1] = m end
    end
  end
  for _, t in ipairs({"tv", "tvd", "lvn", "lvd", "ed", "name", "pv", "sl", "tb", "cmb"}) do
    G.contextTargets[#G.contextTargets + 1] = t
  end
  for _, t in ipairs(G.contextTargets) do
    if dialogOf(t) then G.dialogTargets[#G.dialogTargets + 1] = t end
  end
  -- A window manager and a tray host for some seeds (the runner starts
  -- them); host calls before the application for some.
  local needs = {}
  if F() < 0.5 then needs[#needs + 1] = "wm" end
  if F() < 0.35 then needs[#needs + 1] = "tray" end
  G.out[1] = string.format("-- seed %d: %d calls", seed, calls) ..
             (#needs > 0 and ("; needs " .. table.concat(needs, " ")) or "")
  G.out[2] = "local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ..."
  if F() < 0.25 then withF(function() block("first(#, function()", host.first) end) end
  while G.calls < calls do
    block("step(#, function()", function()
      for _ = 1, R(1, 6) do emit() end
    end)
  end
  return table.concat(G.out, "\n") .. "\n"
end

return M
