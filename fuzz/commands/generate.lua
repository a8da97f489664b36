-- Writes, from a seed, a script of random commands over the generator's
-- application (definition.xml): Set, Get, DoMethod, Notify, CreateObject,
-- FreeObject, CreateDialog, FreeDialog, CreateApp and FreeApp with names of
-- the object's class, of any class and junk; values of every kind; objects
-- of every kind and container as the arguments of membership methods
-- (including the target itself and its ancestors); commands from inside
-- handlers, synchronous calls and timers, also while a requester, a context
-- menu or a modal dialog is open.
--
-- The script is run by runtime.lua. Every call is one line, numbered in the
-- order of the text:
--   c(n, "Set", "id", "Attribute", value)    one command (see runtime.lua)
--   step(n, function() ... end)              a turn of the main loop
--   later(n, ms, function() ... end)         a timer
--   on(n, "Attribute", answer, function(m) ... end)
--                                            the handler of the next message
--                                            with that attribute ("*": any)
-- A block opens on a line of its own and closes with a line "end)".
local reference = dofile(GENERATOR_DIR .. "/reference.lua")
local M = {}

local R  -- random numbers of the seed: R(n) 1..n, R(a, b) a..b, R() [0, 1)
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
-- of its ancestors or children, an object made by the script, or any.
local function memberId(target)
  local r = R(10)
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
  if r == 6 then return target end
  if r <= 8 and #G.made > 0 then return pick(G.made) end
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

-- XML snippets for CreateObject and CreateDialog: every class, small.
local function snippet(c, id)
  local e = c.element
  local idattr = id and (' id="' .. id .. '"') or ""
  local bodies = {
    menubar = '<menu title="M"><item>i</item></menu>', menu = '<item>i</item>',
    vgroup = '<button>b</button>', hgroup = '<text>t</text>', colgroup = '<label>l</label><text>t</text>',
    scrollgroup = '<vgroup><text>t</text></vgroup>', _virtgroup = '<text>t</text>',
    pageview = '<vgroup title="P"><text>t</text></vgroup>',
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
  if e == "dialog" and chance(0.5) then extra = extra .. ' parent="' .. pick({"main", "dlg", "child", "nobody"}) .. '"' end
  local body = bodies[e]
  if e == "application" then
    return '<application><window id="' .. (id or "w2") .. '"><vgroup><button>a</button></vgroup></window></application>'
  end
  if body then return "<" .. e .. idattr .. extra .. ">" .. body .. "</" .. e .. ">" end
  return "<" .. e .. idattr .. extra .. "/>"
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

local syncAttributes = {"CompareItems", "Paint", "StartEditing", "ContextMenu", "*", "Active", "Pressed",
                        "ValueChange", "Selected", "SortColumn", "Level", "Text", "HasChanged", "CloseRequest"}
local dialogs = {"dlg", "fd"}

-- A nested loop opened by the script: a requester, a modal dialog or a
-- context menu (opened by a right click), each with something to end it
-- (a timer that calls EndModal, presses Escape or does anything else).
-- A command that frees, or takes away, what a nested loop runs on: the
-- application, the dialog, the widget or its window.
local function freeing(target, dialog)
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

local function nestedLoop()
  local r = R(3)
  local ms = R(20, 500)
  local target, dialog
  if r == 2 then
    dialog = pick(dialogs)
    if #G.dialogs > 0 and chance(0.5) then dialog = pick(G.dialogs) end
  elseif r == 3 then
    target = pick(G.contextTargets)
    dialog = dialogOf(target)
    if dialog then call({"Set", dialog, "Open", true}) end
  end
  if chance(0.7) then
    block("later(#, " .. ms .. ", function()", function()
      for _ = 1, R(1, 3) do
        if chance(0.5) then freeing(target, dialog) else emit() end
      end
    end)
  end
  if r == 1 then
    call({"Request", pick({"Title", "", "BIG"}), pick({"Body", "", "a\0b"}),
          pick({"OK", "OK|Cancel", "Yes|No|Cancel", "A|B|C", "", "|"}), pick({"information", "warning", "nonsense"})})
  elseif r == 2 then
    if chance(0.6) then
      block("later(#, " .. R(20, 600) .. ", function()", function()
        if chance(0.3) then emit() end
        call({"DoMethod", dialog, "EndModal", R(0, 9), chance(0.3) and 1 or nil})
      end)
    end
    call({"DoMethod", dialog, "ShowModal"})
  else
    call({"menu", target, R(100, 800), R(0, 30), R(0, 60)})
  end
end

-- One random call (or a block holding some).
emit = function()
  local r = R(1000)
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
    local c = G.ref.classes[R(0, #G.ref.classes)]
    local id = newId("o")
    local xml = chance(0.05) and pick({"", "<", "<button", "<nothing/>", "BIG"}) or snippet(c, id)
    call({"CreateObject", xml, parentId()})
    G.made[#G.made + 1] = id
    G.ids[#G.ids + 1] = {id = id, class = c}
  elseif r <= 675 then
    call({"FreeObject", chance(0.7) and #G.made > 0 and pick(G.made) or anyId()})
  elseif r <= 700 then
    local id = newId("d")
    local c = G.ref.classes[chance(0.7) and 2 or R(0, #G.ref.classes)]
    call({"CreateDialog", snippet(c, id), pick({"main", "dlg", "child", "NIL", anyId()})})
    G.dialogs[#G.dialogs + 1] = id
    G.ids[#G.ids + 1] = {id = id, class = G.ref.classes[2]}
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
  local f = assert(io.open(definitionPath, "rb"))
  local xml = f:read("*a")
  f:close()
  G = {ref = reference.read(GENERATOR_REFERENCE), out = {}, n = 0, calls = 0, indent = "", depth = 0,
       counter = 0, made = {}, dialogs = {}, ids = {}, byId = {}, allAttributes = {}, allMethods = {},
       contextTargets = {}}
  -- The objects of the definition, with their classes and containers.
  local stack = {}
  for close, element, attrs, empty in xml:gmatch("<(/?)([%w_]+)([^>]*)(/?)>") do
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
  G.out[1] = string.format("-- seed %d: %d calls", seed, calls)
  G.out[2] = "local c, step, later, on, BIG, BIGUTF, DEFINITION = ..."
  while G.calls < calls do
    block("step(#, function()", function()
      for _ = 1, R(1, 6) do emit() end
    end)
  end
  return table.concat(G.out, "\n") .. "\n"
end

return M
