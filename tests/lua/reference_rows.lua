-- Every row of docs/reference.md that says Set or Get, tried on a realised
-- object of its class (the class's own rows, the common rows on every class
-- that takes them and the rows of the class it extends), and every method row
-- called with valid arguments. The rows come from the same tables as the
-- reference (tools/reference.cpp writes them beside it into the build folder).
-- A row must do what it says; a row that the reference marks as refused must
-- still be refused, and a row noted to read back differently must read back
-- so. Every failing row is listed before the script fails.
corvantis.require("velkara")
corvantis.brush(1, 16, 16, 0xFFFF0000)
corvantis.brush(2, 16, 16, 0xFF00FF00)

local build = os.getenv("VELKARA_BUILD") or "../../build"
local ROWS = dofile(build .. "/reference_rows.lua")
local WRONG = "Wrong usage/parameters for this command!"

-- One object of every class; the ids are "c" and the class number, and the
-- class of each is checked against the table before any row is tried.
local XML = [[
<application id="c0">
  <menubar id="c3"><menu id="c4" title="File"><item id="c5">Open</item></menu></menubar>
  <menu id="ctx" title="Context"><item>Copy</item></menu>
  <accelerator id="c45"><item id="c55" mod="Ctrl">a</item></accelerator>
  <window id="c1" title="Rows" menubar="c3" accelerator="c45" left="Centered" top="Centered">
    <vgroup id="root">
      <toolbar id="c40"><button id="c53" icon="1">Tool</button></toolbar>
      <hgroup>
        <button id="c15">Button</button><button id="other">Other</button>
        <choice id="c16"><item>a</item><item>b</item></choice>
        <radio id="c18"><item>p</item><item>q</item></radio>
        <rectangle id="c19"/><hspace id="c26"/><vspace id="c27"/><hline id="c28"/><vline id="c29"/>
        <checkbox id="c24">Check</checkbox>
      </hgroup>
      <scrollgroup id="c9"><button>In scroll group</button></scrollgroup>
      <pageview id="c12">
        <vgroup id="c6" title="One" frame="true" frametitle="Frame"><button>1</button></vgroup>
        <hgroup id="c7" title="Two" frame="true" frametitle="Frame"><button>2</button></hgroup>
        <colgroup id="c8" title="Three" frame="true" frametitle="Frame" columns="2">
          <label id="c30">_Label</label><text id="c20">Text</text>
        </colgroup>
        <_virtgroup id="c11" title="Four" frame="true" frametitle="Frame"><button>4</button></_virtgroup>
      </pageview>
      <scrollcanvas id="c10" virtwidth="400" virtheight="300"/>
      <vsplitter id="c13"><button>T</button><button>B</button></vsplitter>
      <hsplitter id="c14"><button>L</button><button>R</button></hsplitter>
      <listview id="c17">
        <column id="c51" title="Name"><item>x</item><item>y</item></column>
        <column title="Size"><item>1</item><item>2</item></column>
      </listview>
      <textentry id="c21">entry</textentry>
      <progressbar id="c22" max="50"/>
      <slider id="c23" min="0" max="100"/>
      <textview id="c25">Some view</textview>
      <scrollbar id="c31" range="100"/>
      <image id="c32" brush="1"/>
      <corvantis id="c33" display="1"/>
      <popcolor id="c34" rgb="#102030"/>
      <popfile id="c35"/>
      <poppath id="c36"/>
      <popfont id="c37" font="Sans/12"/>
      <combobox id="c38"><item>x</item><item>y</item></combobox>
      <treeview id="c39">
        <column id="c48" title="Name" icon="true"/>
        <column title="Size"/>
        <node id="c49" name="Node"><leaf id="c50"><item>leaf</item><item>1</item></leaf></node>
        <leaf id="loose"><item>loose</item><item>2</item></leaf>
      </treeview>
      <texteditor id="c41">Edit me
second line</texteditor>
      <htmlview id="c42" contents="&lt;p&gt;hello world&lt;/p&gt;"/>
      <busybar id="c44"/>
      <hyperlink id="c46">http://example.org/</hyperlink>
      <statusbar id="c43"><item id="c54" width="80">Ready</item></statusbar>
    </vgroup>
  </window>
  <dialog id="c2" title="Dialog"><vgroup><button id="dialogok">OK</button></vgroup></dialog>
  <finddialog id="c47"/>
</application>]]

-- Rows that cannot be tried here, with the reason.
local UNTRIED = {
  ["Finddialog.DefaultObject"] = "a find dialog holds no object with an id to name",
  ["Finddialog.ActiveObject"] = "a find dialog holds no object with an id to name",
  ["Dialog.ShowModal"] = "opens a modal loop that only a user or EndModal from a handler ends",
  ["Application.AboutMUI"] = "opens a modal about box",
  ["Application.AboutVelkara"] = "opens a modal about box",
  ["Application.OpenConfigWindow"] = "opens a modal settings window",
  ["Application.ShowHelp"] = "starts the help viewer, a program outside the toolkit",
  ["Application.ShowHelpNode"] = "starts the help viewer, a program outside the toolkit",
}

-- Values for rows whose type alone does not give a valid value.
local SAMPLES = {
  ContextMenu = "ctx", Menubar = "c3", DefaultObject = "other", ActiveObject = "other",
  Accelerator = "c45", File = "/tmp", Path = "/tmp", URL = "about:blank", Shortcut = "Ctrl+R",
  Font = "Sans/11", Brush = 2, Display = 1,
}

-- Values for a row of one class: {class name .. "." .. row name}.
local CLASS_SAMPLES = {
  ["Dialog.DefaultObject"] = "dialogok", ["Dialog.ActiveObject"] = "dialogok",
}

local failures = {}
local function fail(fmt, ...) failures[#failures + 1] = string.format(fmt, ...) end

local function contains(list, v)
  for _, x in ipairs(list or {}) do if x == v then return true end end
  return false
end

-- A value of the row's type to Set; current is what Get gave (nil: no Get).
local function value_for(cname, row, current)
  if CLASS_SAMPLES[cname .. "." .. row.name] ~= nil then return CLASS_SAMPLES[cname .. "." .. row.name] end
  if SAMPLES[row.name] ~= nil then return SAMPLES[row.name] end
  local t = row.type
  if row.reads == "number" then return row.values[#row.values] end
  if t == "string" then return "Row text" end
  if current ~= nil then
    if (t == "number" or t == "boolean" or t == "colour") and type(current) == "number" then return current end
    if (t == "numname" or t == "form") and (type(current) == "number" or contains(row.values, current)) then
      return current
    end
    if (t == "name" or t == "flags") and type(current) == "string" and current ~= "" then return current end
    if t == "object" and type(current) == "string" then return current end
  end
  if t == "number" or t == "boolean" then return 0 end
  if t == "colour" then return 0x102030 end
  if t == "name" or t == "numname" or t == "flags" or t == "form" then
    if row.values and row.values[1] then return row.values[1] end
    return 0
  end
  if t == "object" then return "other" end
  if t == "entry" then return 0 end
  return 0
end

local function try_row(id, cls, row)
  local where = ROWS.classes[cls].name .. "." .. row.name
  if UNTRIED[where] then
    print(where .. " not tried: " .. UNTRIED[where])
    return
  end
  local current
  if row.get then
    local ok, got = pcall(zoad.Get, id, row.name)
    if row.refusesGet then
      if ok then fail("%s: Get is noted as refused but gave %s", where, tostring(got))
      elseif got ~= WRONG then fail("%s: Get refused with %q", where, tostring(got)) end
    elseif not ok then
      fail("%s: Get raised %q", where, tostring(got))
    else
      current = got
      if row.reads == "number" and type(got) ~= "number" then
        fail("%s: noted to read back a number but gave %q", where, tostring(got))
      end
    end
  end
  if not row.set then return end
  local value = value_for(ROWS.classes[cls].name, row, current)
  local ok, err = pcall(zoad.Set, id, row.name, value)
  if row.refusesSet then
    if ok then fail("%s: Set is noted as refused but was accepted", where)
    elseif err ~= WRONG then fail("%s: Set refused with %q", where, tostring(err)) end
    return
  end
  if not ok then
    fail("%s: Set %s raised %q", where, tostring(value), tostring(err))
    return
  end
  if not row.get or row.refusesGet then return end
  local ok2, back = pcall(zoad.Get, id, row.name)
  if not ok2 then
    fail("%s: Get after Set raised %q", where, tostring(back))
  elseif row.reads == "empty" then
    if back ~= "" then fail("%s: noted to read back \"\" but gave %q", where, tostring(back)) end
  elseif row.reads == "later" or row.reads == "varies" then
    -- Later, or by where the object sits: only the calls are checked.
  elseif row.reads == "number" then
    if type(back) ~= "number" then fail("%s: noted to read back a number but gave %q", where, tostring(back)) end
  elseif row.type == "string" and back ~= value then
    fail("%s: Set %q read back %q", where, value, tostring(back))
  end
end

local base = corvantis.allocations().total
zoad.CreateApp(XML)

-- Every class with a row to try has its object (a class whose elements are
-- plain items of their list, not objects, has none).
local function has_rows(c)
  return #c.attributes > 0 or #c.methods > 0 or c.common
end
for cls = 0, #ROWS.classes do
  local c = ROWS.classes[cls]
  local id = "c" .. cls
  local ok, got = pcall(zoad.Get, id, "class")
  if has_rows(c) or ok then
    assert(ok and got == c.name, string.format("object %s is %s, expected %s", id, tostring(got), c.name))
  end
end

-- Attribute rows in the order the Set and Get commands look them up.
local tried = 0
for cls = 0, #ROWS.classes do
  local c = ROWS.classes[cls]
  local seen = {}
  local function each(rows, skip_own)
    for _, row in ipairs(rows) do
      local key = string.lower(row.name)
      if not seen[key] and not (skip_own and row.own) then
        seen[key] = true
        try_row("c" .. cls, cls, row)
        tried = tried + 1
      end
    end
  end
  each(c.attributes, false)
  if c.common then
    local rows = {}
    for i, row in ipairs(ROWS.commonAttributes) do
      local e = c.commonExceptions[row.name]
      if e then
        local r = {}
        for k, v in pairs(row) do r[k] = v end
        for k, v in pairs(e) do r[k] = v end
        row = r
      end
      rows[i] = row
    end
    each(rows, true)
  end
  if c.super > 0 then each(ROWS.classes[c.super].attributes, true) end
end
zoad.FreeApp()

-- Method rows.
local fresh = 0
local function new_id() fresh = fresh + 1; return "new" .. fresh end
-- A detached object for a method that takes one, by the receiving class.
local DETACHED = {
  Application = '<window id="%s" title="New"><vgroup><button>B</button></vgroup></window>',
  Menubar = '<menu id="%s" title="New"><item>I</item></menu>',
  Menu = '<item id="%s">New</item>',
  Pageview = '<vgroup id="%s" title="New"><button>B</button></vgroup>',
}
local RECEIVER_ID = {}
local function detached(receiver)
  local id = new_id()
  local xml = string.format(DETACHED[receiver] or '<button id="%s">New</button>', id)
  if receiver == "Application" or receiver == "Menubar" or receiver == "Menu" then zoad.CreateObject(xml)
  elseif receiver == "Pageview" then zoad.CreateObject(xml, RECEIVER_ID[receiver])
  else zoad.CreateObject(xml, "c1") end  -- widgets and groups are made in their window
  return id
end
-- A detached object attached to the receiver, for the methods that take one
-- of its children.
local function attached(receiver, rid)
  local id = detached(receiver)
  zoad.DoMethod(rid, receiver == "Application" and "AddWindow" or "Append", id)
  return id
end

-- Arguments that only valid values of the objects above make valid.
local METHOD_ARGS = {
  ["Treeviewleaf.SetIcon"] = {0, 1},  -- column 0 shows icons; image 1 exists
}

local function arguments(cname, rid, method)
  RECEIVER_ID[cname] = rid
  local given = METHOD_ARGS[cname .. "." .. method.name]
  if given then return {unpack(given)} end
  local takes_child = method.name == "Remove" or method.name == "RemoveWindow"
  local args = {}
  for _, a in ipairs(method.args) do
    if a.optional then break end
    local k = a.kind
    if k == "number" or k == "unsigned" then args[#args + 1] = 0
    elseif k == "string" then args[#args + 1] = "Row"
    elseif k == "newid" then args[#args + 1] = new_id()
    elseif k == "flags" then args[#args + 1] = a.values[1]
    elseif k == "name" or k == "numname" or k == "uid" or k == "entry" or k == "node" then
      args[#args + 1] = a.values[1]
    elseif k == "object" then args[#args + 1] = attached(cname, rid)  -- Insert: the child to follow
    elseif k == "anyobject" then args[#args + 1] = takes_child and attached(cname, rid) or detached(cname)
    elseif k == "cells" then
      -- Both lists have two columns; the tree's first one shows icons.
      if cname == "Treeview" then args[#args + 1] = 1 end
      args[#args + 1] = "Row"; args[#args + 1] = "2"
    elseif k == "columnattributes" then args[#args + 1] = {title = "New"}
    else args[#args + 1] = 0 end
  end
  return args
end

-- The methods of a class run in table order on one application.
local function try_methods(cls, methods)
  local c = ROWS.classes[cls]
  for _, m in ipairs(methods) do
    local where = c.name .. "." .. m.name
    if UNTRIED[where] then
      print(where .. " not tried: " .. UNTRIED[where])
    else
      local args = arguments(c.name, "c" .. cls, m)
      local ok, err = pcall(zoad.DoMethod, "c" .. cls, m.name, unpack(args))
      if not ok then fail("%s: DoMethod raised %q", where, tostring(err)) end
      if m.only then
        -- The one class it takes: any other object of the kind is refused.
        local other = new_id()
        zoad.CreateObject(string.format('<menu id="%s" title="Menu"><item>I</item></menu>', other))
        local args2 = arguments(c.name, "c" .. cls, m)
        args2[1] = other
        if pcall(zoad.DoMethod, "c" .. cls, m.name, unpack(args2)) then
          fail("%s: noted to take an <item> only but accepted a <menu>", where)
        end
      end
      tried = tried + 1
    end
  end
end

for cls = 0, #ROWS.classes do
  if #ROWS.classes[cls].methods > 0 then
    zoad.CreateApp(XML)
    try_methods(cls, ROWS.classes[cls].methods)
    zoad.FreeApp()
  end
end
-- The common methods change nothing that the next class needs: one application.
zoad.CreateApp(XML)
for cls = 0, #ROWS.classes do
  if ROWS.classes[cls].common then try_methods(cls, ROWS.commonMethods) end
end
zoad.FreeApp()

-- The error list gives the messages whose name comes with more words (quotes,
-- the XML line) as they are raised: each form is raised here and compared.
local function pattern(form)
  local p = form:gsub("[%^%$%(%)%.%[%]%*%+%-%?]", "%%%0")
  p = p:gsub("%%s", "(.-)"):gsub("%%d", "(%%d+)")
  return "^" .. p .. "$"
end
local function win(inner)
  return "<application>\n<window>\n<vgroup>\n" .. inner .. "\n</vgroup>\n</window>\n</application>"
end
local MESSAGE_CASES = {
  {"UnknownAttribute", function() zoad.CreateApp(win('<button tooltipp="x">B</button>')) end, "tooltipp", "4"},
  {"UnknownElement", function() zoad.CreateApp(win("<buton>B</buton>")) end, "buton", "4"},
  {"UnknownNotificationInXml", function() zoad.CreateApp(win('<button notify="Pressd">B</button>')) end,
   "Pressd", "4"},
  {"AttributeRequired", function() zoad.CreateApp(win('<scrollcanvas virtwidth="10"/>')) end, "VirtHeight", "4"},
  {"XmlParse", function() zoad.CreateApp("<application>\n<window></vgroup>") end, nil, "2"},
  {"UnknownNotification", function()
     zoad.CreateApp(win('<button id="b">B</button>'))
     local ok, err = pcall(zoad.Notify, "b", "Pressd", 1)
     zoad.FreeApp()
     error(err, 0)
   end, "Pressd"},
}
for key in pairs(ROWS.messages) do
  local found = false
  for _, case in ipairs(MESSAGE_CASES) do found = found or case[1] == key end
  if not found then fail("message form %s is not raised by this test", key) end
end
for _, case in ipairs(MESSAGE_CASES) do
  local form = ROWS.messages[case[1]]
  local ok, err = pcall(case[2])
  if ok then
    zoad.FreeApp()
    fail("%s: nothing raised", case[1])
  else
    err = err:gsub("^[^\n]-:%d+: ", "", 1)
    local a, b = string.match(err, pattern(form))
    local name, line = a, b
    if case[1] == "XmlParse" then name, line = nil, b end
    if not a then fail("%s: raised %q, listed as %q", case[1], err, form)
    elseif case[3] and name ~= case[3] then fail("%s: %q names %q", case[1], err, tostring(name))
    elseif case[4] and line ~= case[4] then fail("%s: %q gives line %s", case[1], err, tostring(line)) end
  end
end

assert(corvantis.allocations().total == base,
       string.format("%d blocks left behind", corvantis.allocations().total - base))
if #failures > 0 then
  error(#failures .. " rows do not do what the reference says:\n" .. table.concat(failures, "\n"))
end
print(tried .. " rows tried")
