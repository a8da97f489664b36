-- Every row of docs/reference.md held against what the objects do. The rows
-- come from the same tables as the reference (tools/reference.cpp writes
-- them beside it into the build folder as a Lua table):
-- - a row that says Set and Get: each value its type, range and value names
--   give (both values of a boolean, every name of a name row, flags of a flag
--   set, numbers inside and outside the range) is set, differing from the
--   value before it, and Get must give what the row promises;
-- - a row that says Get only: Get gives its type, inside its range;
-- - a method row: called on a fixture whose answer is known, its answer must
--   have the row's form and the known value, and its effect must show.
-- Rows the reference marks as refused must be refused. Every failing row is
-- listed, with its class and name, before the script fails.
--
-- VELKARA_ROWS names another rows file (tests/reference_mutations.sh hands
-- it changed rows, which must make this script fail), VELKARA_ROWS_ONLY a
-- list of class names (joined by ",") to try alone.
corvantis.require("velkara")
corvantis.brush(1, 16, 16, 0xFFFF0000)
corvantis.brush(2, 16, 16, 0xFF00FF00)

local build = os.getenv("VELKARA_BUILD") or "../../build"
local ROWS = dofile(os.getenv("VELKARA_ROWS") or (build .. "/reference_rows.lua"))
local ONLY
if os.getenv("VELKARA_ROWS_ONLY") and os.getenv("VELKARA_ROWS_ONLY") ~= "" then
  ONLY = {}
  for name in os.getenv("VELKARA_ROWS_ONLY"):gmatch("[^,]+") do ONLY[name] = true end
end
local WRONG = "Wrong usage/parameters for this command!"
local BAD_TEXT = "Invalid characters used in string parameter!"

-- How long a state that comes later (a page that loads, a dialog's loop)
-- may take.
local PATIENCE = tonumber(os.getenv("VELKARA_PATIENCE") or "") or 60

-- Twenty cells of a list column: prefix and the row number.
local function ROWS_OF(prefix, ticks)
  local t = {}
  for i = 0, 19 do t[#t + 1] = "<item>" .. (ticks and (i == 0 and "on" or "off") or prefix .. i) .. "</item>" end
  return table.concat(t)
end

-- One object of every class; the ids are "c" and the class number, and the
-- class of each is checked against the table before any row is tried. The
-- groups c6, c7 and c8 are pages; f6, f7 and f8 are framed groups that are
-- no page.
local XML = [[
<application id="c0">
  <menubar id="c3"><menu id="c4" title="File"><item id="c5">Open</item><item id="c5t" type="Toggle">Toggle</item></menu>
    <menu id="edit" title="Edit"><item>Copy</item></menu></menubar>
  <menu id="ctx" title="Context"><item>Copy</item></menu>
  <menu id="ctx2" title="Other context"><item>Paste</item></menu>
  <accelerator id="c45"><item id="c55" mod="Ctrl">a</item></accelerator>
  <window id="c1" title="Rows" menubar="c3" accelerator="c45" left="Centered" top="Centered">
    <vgroup id="root">
      <toolbar id="c40"><button id="c53" icon="1">Tool</button><button id="tool2" icon="2" type="Toggle">Tool 2</button></toolbar>
      <hgroup>
        <button id="c15">Button</button><button id="other">Other</button><button id="toggle" toggle="true">Toggle</button>
        <choice id="c16"><item>a</item><item>b</item><item>c</item></choice>
        <radio id="c18"><item>p</item><item>q</item><item>r</item></radio>
        <rectangle id="c19"/><hspace id="c26"/><vspace id="c27"/><hline id="c28"/><vline id="c29"/>
        <checkbox id="c24">Check</checkbox>
      </hgroup>
      <hgroup>
        <vgroup id="f6" frame="true" frametitle="Frame"><button>f6</button></vgroup>
        <hgroup id="f7" frame="true" frametitle="Frame"><button>f7</button></hgroup>
        <colgroup id="f8" frame="true" frametitle="Frame" columns="2"><button>f8</button><button>f8b</button></colgroup>
      </hgroup>
      <scrollgroup id="c9"><vgroup id="c9g"><button id="c9a">In scroll group</button></vgroup></scrollgroup>
      <pageview id="c12">
        <vgroup id="c6" title="One" frame="true" frametitle="Frame"><button id="c6a">1</button></vgroup>
        <hgroup id="c7" title="Two" frame="true" frametitle="Frame"><button id="c7a">2</button></hgroup>
        <colgroup id="c8" title="Three" frame="true" frametitle="Frame" columns="2">
          <label id="c30">_Label</label><text id="c20">Text</text>
        </colgroup>
        <_virtgroup id="c11" title="Four" frame="true" frametitle="Frame"><button>4</button></_virtgroup>
      </pageview>
      <scrollcanvas id="c10" virtwidth="400" virtheight="300"/>
      <vsplitter id="c13" minpanesize="10"><button id="c13a">T</button><button id="c13b">B</button></vsplitter>
      <hsplitter id="c14" minpanesize="10"><button id="c14a">L</button><button id="c14b">R</button></hsplitter>
      <hgroup>
      <listview id="c17" height="80">
        <column id="c51" title="Name" editable="true">]] .. ROWS_OF("x") .. [[</column>
        <column id="size" title="Size">]] .. ROWS_OF("") .. [[</column>
        <column id="done" title="Done" checkbox="true">]] .. ROWS_OF("o", true) .. [[</column>
      </listview>
      <listview id="sorted">
        <column id="sortcol" title="Name" sortable="true"><item>b</item><item>a</item></column>
        <column title="Size" sortable="true"><item>1</item><item>2</item></column>
      </listview>
      </hgroup>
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
        <column title="Done" checkbox="true"/>
        <node id="c49" name="Node"><leaf id="c50"><item icon="1">leaf</item><item>1</item><item>off</item></leaf>
          <leaf id="leaf2"><item>second</item><item>2</item><item>on</item></leaf></node>
        <leaf id="loose"><item>loose</item><item>3</item><item>off</item></leaf>
      </treeview>
      <texteditor id="c41">Edit me</texteditor>
      <htmlview id="c42" contents="&lt;p&gt;hello world&lt;/p&gt;"/>
      <busybar id="c44"/>
      <hyperlink id="c46">http://example.org/</hyperlink>
      <statusbar id="c43"><item id="c54" width="80">Ready</item><item id="field2" width="80">Two</item></statusbar>
    </vgroup>
  </window>
  <dialog id="c2" title="Dialog"><vgroup><button id="dialogok">OK</button><button id="dialogno">No</button></vgroup></dialog>
  <finddialog id="c47"/>
</application>]]

local failures = {}
local function fail(fmt, ...) failures[#failures + 1] = string.format(fmt, ...) end

local function contains(list, v)
  for _, x in ipairs(list or {}) do if x == v then return true end end
  return false
end

local function show(v)
  if type(v) == "string" then return string.format("%q", v) end
  return tostring(v)
end

local function message(err) return (tostring(err):gsub("^[^\n]-:%d+: ", "", 1)) end

-- Waits (turning the event loop) until done() is true or the patience is
-- used up; returns done()'s last answer.
-- The script runs as a coroutine inside the event loop: waiting gives the
-- loop back until a timer resumes it.
local function wait_for(done)
  local start = os.time()
  while true do
    local ok, v = pcall(done)
    if ok and v then return v end
    if os.time() - start > PATIENCE then return false end
    coroutine.yield()
  end
end

local function tried_class(name) return not ONLY or ONLY[name] end

local function get(id, name)
  local ok, v = pcall(zoad.Get, id, name)
  if not ok then return nil, message(v) end
  return v
end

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

---------------------------------------------------------------- attribute rows

-- Whether Set changes nothing on object id: a row noted so, or one that
-- takes effect only in a state (TAKES) that id is not in.
local TAKES, WINDOW_OF
local function keeps(id, row)
  if row.reads == "unchanged" then return true end
  if row.reads == "when" then
    for _, alt in pairs(TAKES) do if alt == id then return false end end
    return true
  end
  return false
end


-- A bound of a range: a number, or an attribute of the same object, maybe
-- with "-1" after it.
-- The items of the fixture's objects that have no attribute to count them.
local ITEMS = {c18 = 3}

local function bound(id, spec)
  if spec == nil then return nil end
  if tonumber(spec) then return tonumber(spec) end
  local function term(t)
    if tonumber(t) then return tonumber(t) end
    if t == "items" then return assert(ITEMS[id], "no item count for " .. id) end
    if t:sub(1, 1) == "#" then return #zoad.Get(id, t:sub(2)) end
    local v = zoad.Get(id, t)
    assert(type(v) == "number", "range bound " .. t .. " of " .. id .. " is " .. tostring(v))
    return v
  end
  local sum, sign = 0, 1
  for t, op in (spec .. "+"):gmatch("(#?%w+)([%+%-])") do
    sum = sum + sign * term(t)
    sign = op == "-" and -1 or 1
  end
  return sum
end

-- Nil when v is a value of the row's type (and inside its range), else what
-- is wrong with it.
local function type_problem(id, row, v)
  local t = row.type
  local whole = type(v) == "number" and v == math.floor(v)
  if t == "number" or ((t == "numname" or t == "form") and (row.num or row.reads == "number")) then
    if not whole then return "is not a whole number" end
  elseif t == "boolean" then
    if v ~= 0 and v ~= 1 then return "is not 1 or 0" end
  elseif t == "colour" then
    if not whole or v < 0 or v > 0xFFFFFF then return "is not a colour 0xRRGGBB" end
  elseif t == "string" then
    if type(v) ~= "string" then return "is not a string" end
  elseif t == "name" then
    if not contains(row.values, v) then return "is none of the row's names" end
  elseif t == "numname" or t == "form" then
    if not whole and not contains(row.values, v) then return "is neither a whole number nor one of the names" end
  elseif t == "flags" then
    if type(v) ~= "string" or v == "" then return "is no names joined by ;" end
    for part in v:gmatch("[^;]+") do
      if not contains(row.values, part) then return "holds " .. part .. ", none of the row's names" end
    end
  elseif t == "object" then
    if type(v) ~= "string" then return "is not an id" end
    if not (row.format == "entry" and v == "Off") and zoad.HaveObject(v) ~= 1 then return "names no object" end
  elseif t == "entry" then
    if type(v) ~= "userdata" then return "is not an entry handle" end
  end
  if row.range and whole and not keeps(id, row) and not (v == -1 and contains(row.values, "Off")) then
    local lo, hi = bound(id, row.range.lo), bound(id, row.range.hi)
    if (lo and v < lo) or (hi and v > hi) then
      return string.format("lies outside its range %s .. %s", tostring(lo), tostring(hi))
    end
  end
  return nil
end

-- What a string row gives back for a text set on object id.
local function string_reads(id, row, text)
  if row.reads == "empty" then return "" end
  if row.reads == "page" then return string.sub(id, 1, 1) == "c" and text or "" end
  if row.reads == "frame" then return string.sub(id, 1, 1) == "f" and text or "" end
  return text
end

-- Values of a string row that takes a certain kind of text; its samples.
local FORMAT_SAMPLES = {
  widget = {"other", "c15"}, menu = {"ctx", "ctx2", "(none)"}, font = {"Serif/14", "Sans/11"},
  face = {"Serif", "Sans"}, entry = {"c49", "c50", "Off"},
}

-- Where a name of a number-or-name row starts from and what it gives, by
-- the range lo .. hi: first the start value is set, then the name.
local function name_case(name, lo, hi, visible)
  if name == "First" or name == "Top" then return hi, lo end
  if name == "Last" or name == "Bottom" then return lo, hi end
  if name == "Next" or name == "Down" then return lo, lo + 1 end
  if name == "Prev" or name == "Up" then return hi, hi - 1 end
  if name == "Off" then return lo + 1, -1 end
  if name == "PageUp" and visible then return hi, math.max(lo, hi - visible - 1) end
  if name == "PageDown" and visible then return lo, math.min(hi, lo + visible - 1) end
  return nil
end


-- Sets value and compares what Get gives with want (nil: no Get); prefix
-- says which try it was.
local function set_and_compare(where, id, row, value, want, prefix)
  if want ~= nil and keeps(id, row) then want = get(id, row.name) end
  local ok, err = pcall(zoad.Set, id, row.name, value)
  if not ok then
    fail("%s: Set %s raised %q", where, show(value), message(err))
    return
  end
  if want == nil then return end
  local got, gerr
  if row.reads == "asks" then
    got, gerr = get(id, row.name)
    local problem = not gerr and type_problem(id, row, got)
    if gerr or problem then fail("%s: after Set %s, Get gave %s %s", where, show(value), show(got or gerr), problem or "") end
    return
  elseif row.reads == "later" then
    wait_for(function()
      got, gerr = get(id, row.name)
      return got == want
    end)
  else
    got, gerr = get(id, row.name)
  end
  if gerr then fail("%s: Get after Set %s raised %q", where, show(value), gerr)
  elseif got ~= want then
    fail("%s: %sSet %s, Get gave %s where the row promises %s", where, prefix or "", show(value), show(got),
         show(want))
  end
end

-- The number values to try on a number row: inside its range, differing
-- from the current one, then outside it.
local function number_cases(id, row, cur)
  local cases = {}
  if row.range then
    local lo, hi = bound(id, row.range.lo), bound(id, row.range.hi)
    local mid = hi and math.floor((lo + hi) / 2) or lo + 5
    if mid == cur then mid = mid + 1 end
    local first = cur ~= lo and lo or (hi or lo + 7)
    cases[#cases + 1] = {first, first}
    cases[#cases + 1] = {mid, mid}
    if hi and mid + 7 < hi then cases[#cases + 1] = {mid + 7, mid + 7} end
    if hi then cases[#cases + 1] = {hi, hi} end
    local outside = row.range.outside
    if hi and outside then
      -- From the middle, a value past each end (none that a name stands for).
      local below = lo - 10
      while contains(row.codes, below) do below = below - 10 end
      cases[#cases + 1] = {mid, mid}
      cases[#cases + 1] = {hi + 10, outside == "clamps" and hi or mid, "past the end: "}
      cases[#cases + 1] = {mid, mid}
      cases[#cases + 1] = {below, outside == "clamps" and lo or mid, "below the start: "}
    end
  else
    local v = cur + 7
    cases[#cases + 1] = {v, v}
    cases[#cases + 1] = {cur, cur}
  end
  return cases
end

-- The windows of the fixture's widgets.
WINDOW_OF = {other = "c1", c15 = "c1", dialogok = "c2", dialogno = "c2"}

-- What every object of the fixture gives before any Set: it is shown and
-- enabled.
local START = {Hide = 0, Disabled = 0}

local function try_attribute(cname, id, row)
  local where = cname .. "." .. row.name
  local cur
  if row.get then
    local ok, got = pcall(zoad.Get, id, row.name)
    if row.refusesGet then
      if ok then fail("%s: Get is noted as refused but gave %s", where, show(got))
      elseif message(got) ~= WRONG then fail("%s: Get refused with %q", where, message(got)) end
    elseif not ok then
      fail("%s: Get raised %q", where, message(got))
      return
    else
      cur = got
      if START[row.name] ~= nil and cur ~= START[row.name] then
        fail("%s: Get gave %s on an object the fixture shows enabled, where it is %s", where, show(cur),
             show(START[row.name]))
      end
      local problem = type_problem(id, row, cur)
      if problem then fail("%s: Get gave %s, which %s", where, show(cur), problem) end
    end
  end
  if not row.set then return end
  if row.refusesSet then
    local ok, err = pcall(zoad.Set, id, row.name, row.type == "string" and "Row text" or 1)
    if ok then fail("%s: Set is noted as refused but was accepted", where)
    elseif message(err) ~= WRONG then fail("%s: Set refused with %q", where, message(err)) end
    return
  end
  local reads = row.get and not row.refusesGet
  local t = row.type
  local function want(v) if reads then return v end end
  if t == "boolean" then
    local b = reads and cur or 0
    -- The other value first (as a Lua boolean), then the one it had.
    set_and_compare(where, id, row, b == 0, want(1 - b))
    set_and_compare(where, id, row, b, want(b))
  elseif t == "name" then
    local names = {}
    for _, n in ipairs(row.values) do if n ~= cur then names[#names + 1] = n end end
    if reads then names[#names + 1] = cur end
    for _, n in ipairs(names) do set_and_compare(where, id, row, n, want(n)) end
  elseif t == "flags" then
    if #row.values >= 3 then
      local two = row.values[2] .. ";" .. row.values[3]
      set_and_compare(where, id, row, two, want(two))
    end
    for _, n in ipairs(row.values) do set_and_compare(where, id, row, n, want(n)) end
    if reads then pcall(zoad.Set, id, row.name, cur) end
  elseif t == "colour" then
    local v = cur ~= 0x102030 and 0x102030 or 0x405060
    set_and_compare(where, id, row, v, want(v))
    set_and_compare(where, id, row, 0xFFFFFF, want(0xFFFFFF))
    if reads then set_and_compare(where, id, row, cur, want(cur)) end
  elseif t == "string" then
    local samples = row.format and FORMAT_SAMPLES[row.format] or {"Row text", "Other text"}
    if row.format == "widget" then samples = {"other", "c15", "dialogok", "dialogno"} end
    for _, text in ipairs(samples) do
      local reads = string_reads(id, row, text)
      -- A default object of another window is that window's.
      if row.name == "DefaultObject" and WINDOW_OF[text] ~= id then reads = get(id, row.name) end
      if text ~= cur then set_and_compare(where, id, row, text, want(reads)) end
    end
    if row.oneLine then
      local before = reads and get(id, row.name)
      local ok, err = pcall(zoad.Set, id, row.name, "one\ntwo")
      if ok then fail("%s: a one-line text took a line break", where)
      elseif message(err) ~= BAD_TEXT then fail("%s: a line break was refused with %q", where, message(err))
      elseif reads and get(id, row.name) ~= before then fail("%s: a refused line break changed the text", where) end
    elseif not row.format and row.reads == nil then
      set_and_compare(where, id, row, "one\ntwo", want("one\ntwo"))
    end
    if reads and type(cur) == "string" and not row.format then pcall(zoad.Set, id, row.name, cur) end
  elseif t == "object" then
    for _, v in ipairs(row.samples or {}) do set_and_compare(where, id, row, v, want(v)) end
    for _, v in ipairs(row.values or {}) do set_and_compare(where, id, row, v, want(v)) end
  elseif t == "number" or t == "numname" or t == "form" then
    if row.image then
      -- An image number: one that exists is taken, one that does not is refused.
      set_and_compare(where, id, row, 2, reads and 2 or nil)
      set_and_compare(where, id, row, 1, reads and 1 or nil)
      local ok = pcall(zoad.Set, id, row.name, 99)
      if ok then fail("%s: Set took image 99, which does not exist", where) end
    else
      local start = type(cur) == "number" and cur or 0
      for _, case in ipairs(number_cases(id, row, start)) do
        set_and_compare(where, id, row, case[1], want(case[2]), case[3])
      end
      if row.values and #row.values > 0 and keeps(id, row) then
        for _, n in ipairs(row.values) do set_and_compare(where, id, row, n, cur) end
      elseif row.values and contains(row.values, "Normal") and row.reads == "number" then
        -- Sizes: Normal is the widget's own, Small below it, Big above it.
        local sizes = {}
        for _, n in ipairs(row.values) do
          set_and_compare(where, id, row, n, nil)
          sizes[n] = get(id, row.name)
          if type(sizes[n]) ~= "number" then fail("%s: Set %s, Get gave %s, not a number", where, n, show(sizes[n])) end
        end
        if type(sizes.Normal) == "number" and not ((sizes.Small or 0) < sizes.Normal and sizes.Normal < (sizes.Big or 0)) then
          fail("%s: Small, Normal and Big gave %s, %s and %s", where, show(sizes.Small), show(sizes.Normal), show(sizes.Big))
        end
      elseif row.values and #row.values > 0 then
        local lo, hi = bound(id, row.range and row.range.lo), bound(id, row.range and row.range.hi)
        local visible = contains(row.values, "PageUp") and get(id, "Visible")
        for _, n in ipairs(row.values) do
          local from, to = name_case(n, lo or 0, hi or 0, visible)
          if not (lo and hi) or from == nil then
            fail("%s: the test knows no meaning of the name %s", where, n)
          else
            pcall(zoad.Set, id, row.name, from)
            set_and_compare(where, id, row, n, want(to), "from " .. from .. ", ")
          end
        end
      end
      if reads and type(cur) == "number" then pcall(zoad.Set, id, row.name, cur) end
    end
  end
end

-- The rows of a class in the order the Set and Get commands look them up;
-- each(row) for each row a name reaches.
local function class_rows(cls, each)
  local c = ROWS.classes[cls]
  local seen = {}
  local function walk(rows, skip_own)
    for _, row in ipairs(rows) do
      local key = string.lower(row.name)
      if not seen[key] and not (skip_own and row.own) then
        seen[key] = true
        each(row)
      end
    end
  end
  walk(c.attributes, false)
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
    walk(rows, true)
  end
  if c.super > 0 then walk(ROWS.classes[c.super].attributes, true) end
end

local base = corvantis.allocations().total
local tried = 0
local function main()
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

-- The groups' Title and FrameTitle read back on a page, or on a framed group
-- that is no page: both kinds are tried.
local SECOND = {[6] = "f6", [7] = "f7", [8] = "f8"}
-- The objects in the state where a row noted "when" takes effect.
TAKES = {Button = "toggle", Menuitem = "c5t", Toolbarbutton = "tool2", Listview = "sorted",
         Listviewcolumn = "sortcol"}

for cls = 0, #ROWS.classes do
  local c = ROWS.classes[cls]
  if tried_class(c.name) then
    class_rows(cls, function(row)
      try_attribute(c.name, "c" .. cls, row)
      if SECOND[cls] and (row.reads == "page" or row.reads == "frame") then
        try_attribute(c.name, SECOND[cls], row)
      end
      if row.reads == "when" then try_attribute(c.name, assert(TAKES[c.name], "no object for " .. c.name), row) end
      tried = tried + 1
    end)
  end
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
      args[#args + 1] = "Row"; args[#args + 1] = "2"; args[#args + 1] = "on"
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

end

-- The whole test runs inside the event loop, so that what comes later (a
-- page that loads, a new column width) comes.
local script = coroutine.create(main)
local outcome
corvantis.timer(10, function(handle)
  local ok, err = coroutine.resume(script)
  if not ok then outcome = debug.traceback(script, tostring(err)) end
  if coroutine.status(script) == "dead" then
    corvantis.stoptimer(handle)
    corvantis.quit()
  end
end, true)
corvantis.wait()
if outcome then error(outcome, 0) end

assert(corvantis.allocations().total == base,
       string.format("%d blocks left behind", corvantis.allocations().total - base))
if #failures > 0 then
  error(#failures .. " rows do not do what the reference says:\n" .. table.concat(failures, "\n"))
end
print(tried .. " rows tried")
