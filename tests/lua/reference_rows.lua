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
-- VELKARA_MUTATION changes one row of the loaded table as a wrong table
-- would have it; tests/CMakeLists.txt runs each and expects the failure to
-- name the row.
local function row_of(cname, name)
  for cls = 0, #ROWS.classes do
    if ROWS.classes[cls].name == cname then
      for _, r in ipairs(ROWS.classes[cls].attributes) do if r.name == name then return r end end
    end
  end
  error("no row " .. cname .. "." .. name)
end
local MUTATIONS = {
  level_boolean = function() row_of("Progressbar", "Level").type = "boolean"; row_of("Progressbar", "Level").range = nil end,
  max_colour = function() row_of("Progressbar", "Max").type = "colour" end,
  align_reordered = function() local r = row_of("Text", "Align"); r.values = {r.values[3], r.values[1], r.values[2]} end,
  active_ignored = function() row_of("Choice", "Active").range.outside = "ignored" end,
  text_lines = function() row_of("Textentry", "Text").oneLine = nil end,
  selected_kept = function() row_of("Button", "Selected").reads = nil end,
}
if os.getenv("VELKARA_MUTATION") and os.getenv("VELKARA_MUTATION") ~= "" then
  assert(MUTATIONS[os.getenv("VELKARA_MUTATION")], "no mutation " .. os.getenv("VELKARA_MUTATION"))()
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
      <scrollbar id="c31" range="1000"/>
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

local function bound(id, text)
  if text == nil then return nil end
  if tonumber(text) then return tonumber(text) end
  local function term(t)
    if tonumber(t) then return tonumber(t) end
    if t == "items" then return assert(ITEMS[id], "no item count for " .. id) end
    if t:sub(1, 1) == "#" then return #zoad.Get(id, t:sub(2)) end
    local v = zoad.Get(id, t)
    assert(type(v) == "number", "range bound " .. t .. " of " .. id .. " is " .. tostring(v))
    return v
  end
  local sum, sign = 0, 1
  for t, op in (text .. "+"):gmatch("(#?%w+)([%+%-])") do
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
    local skips = row.range.skips or {}
    -- Values inside the range that the row says change nothing are passed
    -- over here, and tried on their own below.
    local function taken(v)
      while contains(skips, v) do v = v + 1 end
      return v
    end
    local mid = taken(hi and math.floor((lo + hi) / 2) or lo + 5)
    if mid == cur then mid = taken(mid + 1) end
    local first = taken(cur ~= lo and lo or (hi or lo + 7))
    cases[#cases + 1] = {first, first}
    cases[#cases + 1] = {mid, mid}
    if hi and mid + 7 < hi then cases[#cases + 1] = {taken(mid + 7), taken(mid + 7)} end
    if hi then cases[#cases + 1] = {hi, hi} end
    for _, skip in ipairs(skips) do
      cases[#cases + 1] = {mid, mid}
      cases[#cases + 1] = {skip, mid, "a value that changes nothing: "}
    end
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
      -- The fixture sets no name row: each gives the name of its value 0.
      if row.type == "name" and row.codes and not keeps(id, row) then
        for i, code in ipairs(row.codes) do
          if code == 0 and cur ~= row.values[i] then
            fail("%s: Get gave %s on an object that never set it, where the name of 0 is %s", where, show(cur),
                 show(row.values[i]))
          end
        end
      end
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
    -- Any number but 0 is true.
    set_and_compare(where, id, row, 2, want(1))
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
    -- A number past 0xFFFFFF is no colour.
    local ok, err = pcall(zoad.Set, id, row.name, 0x1123456)
    if ok then fail("%s: Set took 0x1123456, which is no colour", where)
    elseif message(err) ~= "Invalid color specification!" then fail("%s: 0x1123456 was refused with %q", where, message(err)) end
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
    elseif row.fontName then
      -- A font name is only a name: nothing that would end it inside GTK's
      -- style sheet is taken. A real name with spaces and digits is.
      local before = reads and get(id, row.name)
      for _, text in ipairs{'x"; background-color: red; font-family: "y', "a\nb", "a;b", "a{b}", "a\\b", "a\1b"} do
        local ok, err = pcall(zoad.Set, id, row.name, text)
        if ok then fail("%s: the font name %q was taken", where, text)
        elseif message(err) ~= BAD_TEXT then fail("%s: the font name %q was refused with %q", where, text, message(err))
        elseif reads and get(id, row.name) ~= before then fail("%s: a refused font name changed the font", where) end
      end
      local ok, err = pcall(zoad.Set, id, row.name, "DejaVu Sans Bold 12")
      if not ok then fail("%s: a real font name was refused with %q", where, message(err)) end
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

---------------------------------------------------------------- method answers

-- Calls a method; its answers as a table (n = their number), nil when it
-- raised (a failure of the row).
local function call(where, id, name, ...)
  local r = {pcall(zoad.DoMethod, id, name, ...)}
  if not r[1] then
    fail("%s: DoMethod %s raised %q", where, name, message(r[2]))
    return nil
  end
  table.remove(r, 1)
  r.n = #r
  return r
end

local function expect(where, what, got, want)
  if got ~= want then fail("%s: %s gave %s where %s is known", where, what, show(got), show(want)) end
end

-- A method that answers nothing: it must answer nothing.
local function silent(where, r)
  if r and r.n ~= 0 then fail("%s: answered %d values where the row has no answer", where, r.n) end
end

local function answers(where, r, n)
  if r and r.n ~= n then fail("%s: answered %d values, not %d", where, r.n, n) end
  return r or {}
end

local function attached(where, id)
  local ok, err = pcall(zoad.FreeObject, id)
  if ok then fail("%s: %s could be freed, so it was not attached", where, id)
  elseif message(err) ~= "Cannot free object while it is still attached!" then
    fail("%s: freeing %s raised %q", where, id, message(err))
  end
end

local function detached_now(where, id)
  local ok, err = pcall(zoad.FreeObject, id)
  if not ok then fail("%s: %s is still attached: %q", where, id, message(err)) end
end

-- Arms a timer that ends a loop the call opens by raising; the call must
-- open one (error ends it) when opens, else return before the timer.
local function with_timer(where, opens, fn)
  local ended = "ended by the row test's timer"
  local handle = corvantis.timer(opens and 200 or 3000, function() error(ended, 0) end)
  local ok, err = pcall(fn)
  corvantis.stoptimer(handle)
  if opens then
    if ok then fail("%s: returned without opening a window for the timer to end", where)
    elseif not message(err):find(ended, 1, true) then fail("%s: raised %q", where, message(err)) end
    return nil
  end
  if not ok then fail("%s: raised %q", where, message(err)) return nil end
  return err
end

local function newid() fresh = fresh + 1; return "m" .. fresh end

local function button_in(parent)
  local id = newid()
  zoad.CreateObject(string.format('<button id="%s">New</button>', id), parent or "c1")
  return id
end

-- A group method: the new member lies after (Append, Insert) or before
-- (Prepend) the group's first button, in the group's direction.
local function group_case(group, first, axis)
  return function(where, id, m)
    if group == "c6" or group == "c7" then zoad.Set("c12", "Active", group == "c6" and 0 or 1) end
    local b = button_in()
    local r
    if m.name == "Insert" then r = call(where, id, "Insert", b, first)
    else r = call(where, id, m.name, b) end
    silent(where, r)
    attached(where, b)
    zoad.DoMethod(id, "ExitChange")
    if axis then
      local after = m.name ~= "Prepend"
      if not wait_for(function()
        local a, f = zoad.Get(b, axis), zoad.Get(first, axis)
        return after and a > f or (not after and a < f)
      end) then
        fail("%s: the new member is not %s the first one (%s %s, %s)", where, after and "after" or "before", axis,
             show(get(b, axis)), show(get(first, axis)))
      end
    end
  end
end

local function group_cases(id, first, axis)
  return {
    InitChange = function(where) silent(where, call(where, id, "InitChange")) end,
    ExitChange = function(where) silent(where, call(where, id, "ExitChange")) end,
    Append = group_case(id, first, axis), Prepend = group_case(id, first, axis), Insert = group_case(id, first, axis),
    Remove = function(where)
      silent(where, call(where, id, "Remove", first))
      detached_now(where, first)
    end,
  }
end

local function member_cases(kind, idOf)
  local function make() local x = newid(); zoad.CreateObject(string.format(kind, x)); return x end
  return {
    Append = function(where, id) local x = make(); silent(where, call(where, id, "Append", x)); attached(where, x) end,
    Prepend = function(where, id) local x = make(); silent(where, call(where, id, "Prepend", x)); attached(where, x) end,
    Insert = function(where, id) local x = make(); silent(where, call(where, id, "Insert", x, idOf)); attached(where, x) end,
    Remove = function(where, id) silent(where, call(where, id, "Remove", idOf)); detached_now(where, idOf) end,
  }
end

local function texts(where, r, want)
  for i, w in ipairs(want) do expect(where, "answer " .. i, r[i], w) end
end

local EDITOR_TEXT = "first line\nsecond"

local CASES = {
  Application = {
    AboutVelkara = function(where, id) with_timer(where, true, function() zoad.DoMethod(id, "AboutVelkara") end) end,
    AboutMUI = function(where, id) silent(where, with_timer(where, false, function() return {n = select("#", zoad.DoMethod(id, "AboutMUI"))} end)) end,
    OpenConfigWindow = function(where, id) silent(where, with_timer(where, false, function() return {n = select("#", zoad.DoMethod(id, "OpenConfigWindow"))} end)) end,
    ShowHelp = function(where, id) silent(where, call(where, id, "ShowHelp", "Contents")) end,
    ShowHelpNode = function(where, id) silent(where, call(where, id, "ShowHelpNode", "intro")) end,
    AddWindow = function(where, id)
      local w = newid()
      zoad.CreateObject(string.format('<window id="%s" title="New"><vgroup><button>B</button></vgroup></window>', w))
      silent(where, call(where, id, "AddWindow", w))
      attached(where, w)
    end,
    RemoveWindow = function(where, id)
      local w = newid()
      zoad.CreateObject(string.format('<window id="%s" title="New"><vgroup><button>B</button></vgroup></window>', w))
      zoad.DoMethod(id, "AddWindow", w)
      silent(where, call(where, id, "RemoveWindow", w))
      detached_now(where, w)
    end,
  },
  Dialog = {
    ShowModal = function(where, id)
      corvantis.timer(100, function() zoad.DoMethod(id, "EndModal", 7, 1) end)
      local r = answers(where, call(where, id, "ShowModal"), 1)
      expect(where, "ShowModal ended by EndModal(7, 1)", r[1], 7)
      expect(where, "the dialog kept by EndModal(7, 1)", zoad.HaveObject(id), 1)
    end,
    EndModal = function(where, id)
      local r
      corvantis.timer(100, function() r = {n = select("#", zoad.DoMethod(id, "EndModal", 5))} end)
      local s = answers(where, call(where, id, "ShowModal"), 1)
      expect(where, "ShowModal ended by EndModal(5)", s[1], 5)
      silent(where, r)
      expect(where, "the dialog freed by EndModal(5)", zoad.HaveObject(id), 0)
    end,
  },
  Menubar = member_cases('<menu id="%s" title="New"><item>I</item></menu>', "c4"),
  Menu = member_cases('<item id="%s">New</item>', "c5"),
  VGroup = group_cases("c6", "c6a", nil),
  HGroup = group_cases("c7", "c7a", nil),
  Colgroup = group_cases("c8", "c30", nil),
  Scrollgroup = group_cases("c9", "c9g", nil),
  Pageview = {
    Append = function(where, id)
      local p = newid()
      zoad.CreateObject(string.format('<vgroup id="%s" title="New"><button>B</button></vgroup>', p), id)
      silent(where, call(where, id, "Append", p, 1))
      expect(where, "Pages", zoad.Get(id, "Pages"), 5)
      expect(where, "GetPageID Last", zoad.DoMethod(id, "GetPageID", "Last"), p)
    end,
    Prepend = function(where, id)
      local p = newid()
      zoad.CreateObject(string.format('<vgroup id="%s" title="New"><button>B</button></vgroup>', p), id)
      silent(where, call(where, id, "Prepend", p))
      expect(where, "GetPageID First", zoad.DoMethod(id, "GetPageID", "First"), p)
    end,
    Insert = function(where, id)
      local p = newid()
      zoad.CreateObject(string.format('<vgroup id="%s" title="New"><button>B</button></vgroup>', p), id)
      silent(where, call(where, id, "Insert", p, 2))
      expect(where, "GetPageID 2", zoad.DoMethod(id, "GetPageID", 2), p)
    end,
    Remove = function(where, id)
      silent(where, call(where, id, "Remove", "c7"))
      expect(where, "Pages", zoad.Get(id, "Pages"), 3)
      expect(where, "GetPageID 1", zoad.DoMethod(id, "GetPageID", 1), "c8")
    end,
    GetPageID = function(where, id)
      zoad.Set(id, "Active", 2)
      for _, c in ipairs({{"First", "c6"}, {"Last", "c11"}, {"Active", "c8"}, {1, "c7"}}) do
        local r = answers(where, call(where, id, "GetPageID", c[1]), 1)
        expect(where, "GetPageID " .. c[1], r[1], c[2])
      end
    end,
  },
  Choice = {
    Clear = function(where, id) silent(where, call(where, id, "Clear")); expect(where, "Count", zoad.Get(id, "Count"), 0) end,
    GetEntry = function(where, id)
      expect(where, "GetEntry Active", answers(where, call(where, id, "GetEntry", "Active"), 1)[1], "a")
      expect(where, "GetEntry 2", answers(where, call(where, id, "GetEntry", 2), 1)[1], "c")
    end,
    Insert = function(where, id)
      silent(where, call(where, id, "Insert", "Bottom", "d"))
      expect(where, "Count", zoad.Get(id, "Count"), 4)
      expect(where, "GetEntry 3", zoad.DoMethod(id, "GetEntry", 3), "d")
    end,
    Remove = function(where, id)
      silent(where, call(where, id, "Remove", "First"))
      expect(where, "Count", zoad.Get(id, "Count"), 2)
      expect(where, "GetEntry 0", zoad.DoMethod(id, "GetEntry", 0), "b")
    end,
    Rename = function(where, id)
      silent(where, call(where, id, "Rename", "Active", "z"))
      expect(where, "GetEntry Active", zoad.DoMethod(id, "GetEntry", "Active"), "z")
    end,
  },
  Radio = {
    GetItem = function(where, id)
      expect(where, "GetItem Active", answers(where, call(where, id, "GetItem", "Active"), 1)[1], "p")
      expect(where, "GetItem 2", answers(where, call(where, id, "GetItem", 2), 1)[1], "r")
    end,
    SetItem = function(where, id)
      silent(where, call(where, id, "SetItem", 1, "Row"))
      expect(where, "GetItem 1", zoad.DoMethod(id, "GetItem", 1), "Row")
      expect(where, "Active", zoad.Get(id, "Active"), 0)
    end,
  },
  Listview = {
    Clear = function(where, id) silent(where, call(where, id, "Clear")); expect(where, "Entries", zoad.Get(id, "Entries"), 0) end,
    Exchange = function(where, id)
      silent(where, call(where, id, "Exchange", "Top", "Bottom"))
      expect(where, "row 0", zoad.DoMethod(id, "GetEntry", 0), "x19")
      expect(where, "row 19", zoad.DoMethod(id, "GetEntry", 19), "x0")
    end,
    GetEntry = function(where, id)
      texts(where, answers(where, call(where, id, "GetEntry", 0), 3), {"x0", "0", "On"})
      texts(where, answers(where, call(where, id, "GetEntry", 1, 1), 3), {"x1", "1", "Off"})
      texts(where, answers(where, call(where, id, "GetEntry", "Active"), 3), {"", "", ""})
    end,
    Insert = function(where, id)
      expect(where, "Insert Bottom", answers(where, call(where, id, "Insert", "Bottom", "new", "20", "off"), 1)[1], 20)
      expect(where, "Entries", zoad.Get(id, "Entries"), 21)
      expect(where, "row 20", zoad.DoMethod(id, "GetEntry", 20), "new")
      -- A check-box cell: on, true or 1 tick the box, anything else clears it.
      for _, case in ipairs({{"on", "On"}, {"true", "On"}, {"1", "On"}, {"off", "Off"}, {"yes", "Off"}, {"0", "Off"}}) do
        local row = zoad.DoMethod(id, "Insert", "Bottom", "box", "0", case[1])
        expect(where, "the check-box cell of a row inserted with " .. case[1],
               select(3, zoad.DoMethod(id, "GetEntry", row)), case[2])
      end
    end,
    Jump = function(where, id)
      silent(where, call(where, id, "Jump", "Bottom"))
      if not wait_for(function() return zoad.Get(id, "First") + zoad.Get(id, "Visible") >= 19 end) then
        fail("%s: row 19 is not shown after Jump Bottom (First %s, Visible %s)", where, show(get(id, "First")),
             show(get(id, "Visible")))
      end
    end,
    Move = function(where, id)
      silent(where, call(where, id, "Move", "Top", "Bottom"))
      expect(where, "row 19", zoad.DoMethod(id, "GetEntry", 19), "x0")
      expect(where, "row 0", zoad.DoMethod(id, "GetEntry", 0), "x1")
    end,
    GetSelection = function(where, id)
      zoad.DoMethod(id, "Select", 2, "On")
      zoad.DoMethod(id, "Select", 5, "On")
      local t = answers(where, call(where, id, "GetSelection"), 1)[1]
      if type(t) ~= "table" or t[0] ~= 5 or t[1] ~= nil then
        fail("%s: gave %s where row 5 alone is selected", where, type(t) == "table" and
             string.format("{[0]=%s, [1]=%s, [2]=%s}", show(t[0]), show(t[1]), show(t[2])) or show(t))
      end
    end,
    Remove = function(where, id)
      silent(where, call(where, id, "Remove", "First"))
      expect(where, "Entries", zoad.Get(id, "Entries"), 19)
      expect(where, "row 0", zoad.DoMethod(id, "GetEntry", 0), "x1")
    end,
    Select = function(where, id)
      answers(where, call(where, id, "Select", 3, "On"), 1)
      expect(where, "Select 3 Ask", answers(where, call(where, id, "Select", 3, "Ask"), 1)[1], 1)
      expect(where, "Select 4 Ask", answers(where, call(where, id, "Select", 4, "Ask"), 1)[1], 0)
      -- The list has no multiselect: All, On selects the last row.
      answers(where, call(where, id, "Select", "All", "On"), 1)
      expect(where, "Active after Select All On", zoad.Get(id, "Active"), 19)
      expect(where, "Select 19 Ask after Select All On", zoad.DoMethod(id, "Select", 19, "Ask"), 1)
      expect(where, "Select 3 Ask after Select All On", zoad.DoMethod(id, "Select", 3, "Ask"), 0)
    end,
    Sort = function(where, id)
      -- A list with sortable columns starts sorted by the first one.
      expect(where, "SortColumn of the sorted list before any sort", zoad.Get("sorted", "SortColumn"), 0)
      expect(where, "row 0 of the sorted list before any sort", zoad.DoMethod("sorted", "GetEntry", 0), "a")
      silent(where, call(where, id, "Sort"))
      expect(where, "row 0 of a list without a sort column", zoad.DoMethod(id, "GetEntry", 0), "x0")
      silent(where, call(where, "sorted", "Sort"))
      expect(where, "row 0 of the sorted list", zoad.DoMethod("sorted", "GetEntry", 0), "a")
    end,
    Rename = function(where, id)
      zoad.Set(id, "Active", 3)
      silent(where, call(where, id, "Rename", "Active", "r", "9", "on"))
      texts(where, {zoad.DoMethod(id, "GetEntry", 3)}, {"r", "9", "On"})
    end,
    SetState = function(where, id)
      silent(where, call(where, id, "SetState", 1, 2, 1))
      expect(where, "GetState 1, 2", zoad.DoMethod(id, "GetState", 1, 2), 1)
    end,
    GetState = function(where, id)
      expect(where, "GetState 0, 2", answers(where, call(where, id, "GetState", 0, 2), 1)[1], 1)
      expect(where, "GetState 1, 2", answers(where, call(where, id, "GetState", 1, 2), 1)[1], 0)
    end,
    Edit = function(where, id) silent(where, call(where, id, "Edit", 0, 0)) end,
    SetDisabled = function(where, id)
      silent(where, call(where, id, "SetDisabled", 0, 2, 1))
      expect(where, "GetDisabled 0, 2", zoad.DoMethod(id, "GetDisabled", 0, 2), 1)
    end,
    GetDisabled = function(where, id)
      expect(where, "GetDisabled 1, 2", answers(where, call(where, id, "GetDisabled", 1, 2), 1)[1], 0)
    end,
    InsertColumn = function(where, id)
      silent(where, call(where, id, "InsertColumn", "Last", "newcol", {title = "New"}))
      expect(where, "Columns", zoad.Get(id, "Columns"), 4)
      expect(where, "GetColumnID Last", zoad.DoMethod(id, "GetColumnID", "Last"), "newcol")
      expect(where, "the new column's Title", zoad.Get("newcol", "Title"), "New")
    end,
    RemoveColumn = function(where, id)
      silent(where, call(where, id, "RemoveColumn", "Last"))
      expect(where, "Columns", zoad.Get(id, "Columns"), 2)
    end,
    GetColumnID = function(where, id)
      expect(where, "GetColumnID First", answers(where, call(where, id, "GetColumnID", "First"), 1)[1], "c51")
      expect(where, "GetColumnID Last", answers(where, call(where, id, "GetColumnID", "Last"), 1)[1], "done")
    end,
  },
  Textentry = {
    Cut = function(where, id)
      zoad.DoMethod(id, "Mark", 0, 1)
      silent(where, call(where, id, "Cut"))
      expect(where, "Text", zoad.Get(id, "Text"), "try")
    end,
    Copy = function(where, id)
      zoad.DoMethod(id, "Mark", 0, 1)
      silent(where, call(where, id, "Copy"))
      zoad.Set(id, "CursorPos", 5)
      zoad.DoMethod(id, "Paste")
      expect(where, "Text after Copy and Paste", zoad.Get(id, "Text"), "entryen")
    end,
    Paste = function(where, id)
      zoad.DoMethod(id, "MarkAll")
      zoad.DoMethod(id, "Copy")
      zoad.Set(id, "CursorPos", 0)
      silent(where, call(where, id, "Paste"))
      expect(where, "Text after Paste", zoad.Get(id, "Text"), "entryentry")
    end,
    Undo = function(where, id) silent(where, call(where, id, "Undo")) end,
    Redo = function(where, id) silent(where, call(where, id, "Redo")) end,
    Insert = function(where, id)
      zoad.Set(id, "CursorPos", 0)
      silent(where, call(where, id, "Insert", "X"))
      expect(where, "Text", zoad.Get(id, "Text"), "Xentry")
    end,
    Mark = function(where, id)
      silent(where, call(where, id, "Mark", 1, 2))
      texts(where, {zoad.DoMethod(id, "GetSelection")}, {1, 3})
    end,
    MarkNone = function(where, id)
      zoad.DoMethod(id, "MarkAll")
      silent(where, call(where, id, "MarkNone"))
      texts(where, {zoad.DoMethod(id, "GetSelection")}, {-1, -1})
    end,
    MarkAll = function(where, id)
      silent(where, call(where, id, "MarkAll"))
      texts(where, {zoad.DoMethod(id, "GetSelection")}, {0, 5})
    end,
    GetSelection = function(where, id)
      zoad.DoMethod(id, "Mark", 0, 3)
      texts(where, answers(where, call(where, id, "GetSelection"), 2), {0, 4})
    end,
  },
  Textview = {
    Append = function(where, id)
      silent(where, call(where, id, "Append", " more"))
      expect(where, "Text", zoad.Get(id, "Text"), "Some view more")
    end,
  },
  Combobox = {
    Clear = function(where, id) silent(where, call(where, id, "Clear")); expect(where, "Count", zoad.Get(id, "Count"), 0) end,
    GetEntry = function(where, id) expect(where, "GetEntry 1", answers(where, call(where, id, "GetEntry", 1), 1)[1], "y") end,
    Insert = function(where, id)
      silent(where, call(where, id, "Insert", "Bottom", "z"))
      expect(where, "Count", zoad.Get(id, "Count"), 3)
      expect(where, "GetEntry 2", zoad.DoMethod(id, "GetEntry", 2), "z")
    end,
    Remove = function(where, id)
      silent(where, call(where, id, "Remove", 0))
      expect(where, "GetEntry 0", zoad.DoMethod(id, "GetEntry", 0), "y")
    end,
    Rename = function(where, id)
      silent(where, call(where, id, "Rename", 0, "q"))
      expect(where, "GetEntry 0", zoad.DoMethod(id, "GetEntry", 0), "q")
    end,
    Open = function(where, id) silent(where, call(where, id, "Open")); zoad.DoMethod(id, "Close") end,
    Close = function(where, id) zoad.DoMethod(id, "Open"); silent(where, call(where, id, "Close")) end,
  },
  Treeview = {
    InsertNode = function(where, id)
      silent(where, call(where, id, "InsertNode", "n2", "Root", "Tail", "Node2"))
      local found, e = zoad.DoMethod(id, "GetEntry", "Root", "Tail")
      expect(where, "the root's last entry", found == 1 and e.id, "n2")
      expect(where, "its name", e.items and e.items[0], "Node2")
      expect(where, "its node flag", e.node, 1)
    end,
    InsertLeaf = function(where, id)
      silent(where, call(where, id, "InsertLeaf", "l2", "c49", "Tail", 2, "leafy", "5", "on"))
      local found, e = zoad.DoMethod(id, "GetEntry", zoad.Get("c49", "UID"), "Tail")
      expect(where, "the node's last entry", found == 1 and e.id, "l2")
      expect(where, "its first cell", e.items and e.items[0], "leafy")
      expect(where, "its icon", zoad.DoMethod("l2", "GetIcon", 0), 2)
    end,
    Remove = function(where, id)
      silent(where, call(where, id, "Remove", "c50"))
      expect(where, "HaveObject of the removed leaf", zoad.HaveObject("c50"), 0)
      local found, e = zoad.DoMethod(id, "GetEntry", zoad.Get("c49", "UID"), "Head")
      expect(where, "the node's first entry", e.id, "leaf2")
    end,
    Open = function(where, id) silent(where, call(where, id, "Open", "c49")) end,
    Close = function(where, id) silent(where, call(where, id, "Close", "c49")) end,
    GetEntry = function(where, id)
      local r = answers(where, call(where, id, "GetEntry", "Root", "Head"), 2)
      expect(where, "found", r[1], 1)
      local e = type(r[2]) == "table" and r[2] or {}
      expect(where, "id", e.id, "c49")
      expect(where, "items[0]", e.items and e.items[0], "Node")
      expect(where, "node", e.node, 1)
      if type(e.uid) ~= "userdata" then fail("%s: uid is %s", where, show(e.uid)) end
      local r2 = answers(where, call(where, id, "GetEntry", e.uid, "Tail"), 2)
      expect(where, "the node's last entry", type(r2[2]) == "table" and r2[2].id, "leaf2")
      local r3 = answers(where, call(where, id, "GetEntry", "Root", 5), 2)
      expect(where, "found past the last entry", r3[1], 0)
    end,
    Clear = function(where, id)
      silent(where, call(where, id, "Clear"))
      expect(where, "found after Clear", zoad.DoMethod(id, "GetEntry", "Root", "Head"), 0)
      expect(where, "HaveObject of a cleared leaf", zoad.HaveObject("c50"), 0)
    end,
  },
  Treeviewleaf = {
    SetItem = function(where, id)
      silent(where, call(where, id, "SetItem", 1, "Row"))
      expect(where, "GetItem 1", zoad.DoMethod(id, "GetItem", 1), "Row")
    end,
    SetIcon = function(where, id)
      silent(where, call(where, id, "SetIcon", 0, 2))
      expect(where, "GetIcon 0", zoad.DoMethod(id, "GetIcon", 0), 2)
    end,
    SetState = function(where, id)
      silent(where, call(where, id, "SetState", 2, 1))
      expect(where, "GetState 2", zoad.DoMethod(id, "GetState", 2), 1)
    end,
    SetDisabled = function(where, id)
      silent(where, call(where, id, "SetDisabled", 2, 1))
      expect(where, "GetDisabled 2", zoad.DoMethod(id, "GetDisabled", 2), 1)
    end,
    GetItem = function(where, id) expect(where, "GetItem 0", answers(where, call(where, id, "GetItem", 0), 1)[1], "leaf") end,
    GetIcon = function(where, id) expect(where, "GetIcon 0", answers(where, call(where, id, "GetIcon", 0), 1)[1], 1) end,
    GetState = function(where, id)
      expect(where, "GetState 2", answers(where, call(where, id, "GetState", 2), 1)[1], 0)
      expect(where, "GetState 2 of leaf2", zoad.DoMethod("leaf2", "GetState", 2), 1)
    end,
    GetDisabled = function(where, id) expect(where, "GetDisabled 2", answers(where, call(where, id, "GetDisabled", 2), 1)[1], 0) end,
    Edit = function(where, id) silent(where, call(where, id, "Edit", 0)) end,
  },
  Texteditor = {
    Clear = function(where, id) silent(where, call(where, id, "Clear")); expect(where, "Text", zoad.Get(id, "Text"), "") end,
    Cut = function(where, id)
      zoad.DoMethod(id, "Mark", 0, 6)
      silent(where, call(where, id, "Cut"))
      expect(where, "Text", zoad.Get(id, "Text"), "line\nsecond")
    end,
    Copy = function(where, id)
      zoad.DoMethod(id, "Mark", 0, 5)
      silent(where, call(where, id, "Copy"))
      zoad.DoMethod(id, "Clear")
      zoad.DoMethod(id, "Paste")
      expect(where, "Text after Copy, Clear and Paste", zoad.Get(id, "Text"), "first")
    end,
    Paste = function(where, id)
      zoad.DoMethod(id, "Mark", 11, 17)
      zoad.DoMethod(id, "Copy")
      zoad.Set(id, "CursorPos", 0)
      silent(where, call(where, id, "Paste"))
      expect(where, "Text after Paste", zoad.Get(id, "Text"), "second" .. EDITOR_TEXT)
    end,
    Undo = function(where, id) silent(where, call(where, id, "Undo")) end,
    Redo = function(where, id) silent(where, call(where, id, "Redo")) end,
    Insert = function(where, id)
      silent(where, call(where, id, "Insert", "X", "Top"))
      silent(where, call(where, id, "Insert", "Y", "Bottom"))
      expect(where, "Text", zoad.Get(id, "Text"), "X" .. EDITOR_TEXT .. "Y")
    end,
    GetSelection = function(where, id)
      zoad.DoMethod(id, "Mark", 2, 4)
      texts(where, answers(where, call(where, id, "GetSelection"), 2), {2, 4})
      zoad.DoMethod(id, "MarkNone")
      texts(where, answers(where, call(where, id, "GetSelection"), 2), {-1, -1})
    end,
    Mark = function(where, id)
      silent(where, call(where, id, "Mark", 2, 4))
      texts(where, {zoad.DoMethod(id, "GetSelection")}, {2, 4})
      expect(where, "CursorPos after Mark 2, 4 (the start of the marked text)", zoad.Get(id, "CursorPos"), 2)
    end,
    MarkNone = function(where, id)
      zoad.DoMethod(id, "MarkAll")
      silent(where, call(where, id, "MarkNone"))
      texts(where, {zoad.DoMethod(id, "GetSelection")}, {-1, -1})
    end,
    MarkAll = function(where, id) silent(where, call(where, id, "MarkAll")); texts(where, {zoad.DoMethod(id, "GetSelection")}, {0, #EDITOR_TEXT}) end,
    GetText = function(where, id) expect(where, "GetText 0, 5", answers(where, call(where, id, "GetText", 0, 5), 1)[1], "first") end,
    SetBold = function(where, id) silent(where, call(where, id, "SetBold", 0, 5, 1)); zoad.Set(id, "CursorPos", 2); expect(where, "Bold", zoad.Get(id, "Bold"), 1) end,
    SetItalic = function(where, id) silent(where, call(where, id, "SetItalic", 0, 5, 1)); zoad.Set(id, "CursorPos", 2); expect(where, "Italic", zoad.Get(id, "Italic"), 1) end,
    SetUnderline = function(where, id) silent(where, call(where, id, "SetUnderline", 0, 5, 1)); zoad.Set(id, "CursorPos", 2); expect(where, "Underline", zoad.Get(id, "Underline"), 1) end,
    SetColor = function(where, id) silent(where, call(where, id, "SetColor", 0, 5, 0xFF0000)); zoad.Set(id, "CursorPos", 2); expect(where, "Color", zoad.Get(id, "Color"), 0xFF0000) end,
    GetXY = function(where, id)
      texts(where, answers(where, call(where, id, "GetXY", 14), 2), {3, 1})
      texts(where, answers(where, call(where, id, "GetXY", 99), 2), {-1, -1})
    end,
    GetPosition = function(where, id) expect(where, "GetPosition 3, 1", answers(where, call(where, id, "GetPosition", 3, 1), 1)[1], 14) end,
    GetLineLength = function(where, id) expect(where, "GetLineLength 1", answers(where, call(where, id, "GetLineLength", 1), 1)[1], 6) end,
    ScrollToLine = function(where, id) silent(where, call(where, id, "ScrollToLine", 1)) end,
  },
  HTMLview = {
    Search = function(where, id)
      wait_for(function() return zoad.Get(id, "Contents"):find("hello", 1, true) end)
      if not wait_for(function() return zoad.DoMethod(id, "Search", "hello", "") == 1 end) then
        fail("%s: \"hello\" was never found in the page", where)
      end
      expect(where, "Search absent", answers(where, call(where, id, "Search", "absent text", ""), 1)[1], 0)
      expect(where, "Search HELLO CaseSensitive", answers(where, call(where, id, "Search", "HELLO", "CaseSensitive"), 1)[1], 0)
    end,
    Reload = function(where, id) silent(where, call(where, id, "Reload")) end,
    GoBack = function(where, id) silent(where, call(where, id, "GoBack")) end,
    GoForward = function(where, id) silent(where, call(where, id, "GoForward")) end,
    ClearHistory = function(where, id)
      silent(where, call(where, id, "ClearHistory"))
      expect(where, "CanGoBack", zoad.Get(id, "CanGoBack"), 0)
    end,
  },
  VSplitter = {
    Split = function(where, id) zoad.DoMethod(id, "Unsplit", 1); silent(where, call(where, id, "Split", 30)); expect(where, "Position", zoad.Get(id, "Position"), 30) end,
    Unsplit = function(where, id)
      silent(where, call(where, id, "Unsplit", 1))
      zoad.DoMethod(id, "Split", 40)
      expect(where, "Position after a new Split", zoad.Get(id, "Position"), 40)
    end,
  },
}
CASES.HSplitter = CASES.VSplitter

-- A fixture as each method row expects it: the window holds only the
-- fixture's objects of that class (each made afresh).
local PARTS = {
  VGroup = '<pageview id="c12">.-</pageview>', HGroup = '<pageview id="c12">.-</pageview>',
  Colgroup = '<pageview id="c12">.-</pageview>', Pageview = '<pageview id="c12">.-</pageview>',
  Scrollgroup = '<scrollgroup id="c9">.-</scrollgroup>', Choice = '<choice id="c16">.-</choice>',
  Radio = '<radio id="c18">.-</radio>', Listview = '<listview id="c17".-<listview id="sorted">.-</listview>',
  Textentry = '<textentry id="c21">.-</textentry>', Textview = '<textview id="c25">.-</textview>',
  Combobox = '<combobox id="c38">.-</combobox>', Treeview = '<treeview id="c39">.-</treeview>',
  Treeviewleaf = '<treeview id="c39">.-</treeview>', Texteditor = '<texteditor id="c41">.-</texteditor>',
  HTMLview = '<htmlview id="c42"[^\n]*', VSplitter = '<vsplitter id="c13".-</vsplitter>',
  HSplitter = '<hsplitter id="c14".-</hsplitter>',
}
local function method_fixture(cname)
  local part = PARTS[cname] and XML:match(PARTS[cname]) or ""
  local head = XML:match("^(.-<vgroup id=\"root\">)")
  local tail = XML:match("(</vgroup>%s*</window>%s*<dialog.*)$")
  zoad.CreateApp(head .. '<button id="other">Other</button>' .. part .. tail)
  if cname == "Texteditor" then zoad.Set("c41", "Text", EDITOR_TEXT) end
end

-- The methods of a class: a row with a known answer on a fresh fixture,
-- any other in table order on one application.
local function try_methods(cls, methods)
  local c = ROWS.classes[cls]
  for _, m in ipairs(methods) do
    local where = c.name .. "." .. m.name
    local case = CASES[c.name] and CASES[c.name][m.name]
    if case then
      zoad.FreeApp()
      method_fixture(c.name)
      case(where, "c" .. cls, m)
      tried = tried + 1
    else
      if m.answers then fail("%s: the row has an answer that no known fixture checks", where) end
      local args = arguments(c.name, "c" .. cls, m)
      local ok, err = pcall(zoad.DoMethod, "c" .. cls, m.name, unpack(args))
      if not ok then fail("%s: DoMethod raised %q", where, tostring(err)) end
      if ok and err ~= nil then fail("%s: answered %s where the row has no answer", where, show(err)) end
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
  if #ROWS.classes[cls].methods > 0 and tried_class(ROWS.classes[cls].name) then
    zoad.CreateApp(XML)
    try_methods(cls, ROWS.classes[cls].methods)
    zoad.FreeApp()
  end
end
-- The common methods change nothing that the next class needs: one application.
zoad.CreateApp(XML)
for cls = 0, #ROWS.classes do
  if ROWS.classes[cls].common and tried_class(ROWS.classes[cls].name) then try_methods(cls, ROWS.commonMethods) end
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
  -- A loop that the script opened (a dialog's, the About box's) runs this
  -- timer too: the script goes on once that loop has returned.
  if coroutine.status(script) ~= "suspended" then return end
  local ok, err = coroutine.resume(script)
  if not ok then outcome = debug.traceback(script, tostring(err)) end
  if coroutine.status(script) == "dead" then
    corvantis.stoptimer(handle)
    corvantis.quit()
  end
end, true)
corvantis.wait()
if outcome then error(outcome, 0) end

-- The About box's logo stays cached until the plug-in closes.
base = base + (corvantis.allocations().aboutimg or 0)
if corvantis.allocations().total ~= base then
  local labels = {}
  for k, v in pairs(corvantis.allocations()) do
    if type(v) == "number" and k ~= "total" and k ~= "made" and v > 0 then labels[#labels + 1] = k .. " " .. v end
  end
  fail("%d blocks left behind (%s)", corvantis.allocations().total - base, table.concat(labels, ", "))
end
if #failures > 0 then
  error(#failures .. " rows do not do what the reference says:\n" .. table.concat(failures, "\n"))
end
print(tried .. " rows tried")
