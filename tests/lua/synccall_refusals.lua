-- What a handler may do while a list waits for its CompareItems answer: the
-- list, its columns included, refuses changes; reading it and changing other
-- objects work; the application cannot be freed or replaced; a timer set
-- from the handler changes the list once the call has returned.
corvantis.require("velkara")
local W = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")
local WRONG = "Wrong usage/parameters for this command!"
local ATTACHED = "Cannot free object while it is still attached!"

local outcomes
local function try(label, f, ...)
  local ok, err = pcall(f, ...)
  outcomes[label] = ok and "ok" or err
end
local function later(label, f, ...)
  local into, args = outcomes, {...}
  corvantis.timer(0, function()
    local ok, err = pcall(f, unpack(args))
    into[label] = ok and "ok" or err
  end)
end

corvantis.handler("Velkara", function(msg)
  if msg.attribute ~= "CompareItems" then return end
  if not outcomes then
    outcomes = {}
    try("Set list", zoad.Set, "l", "Quiet", 1)
    try("Set column", zoad.Set, "col", "Title", "Renamed")
    try("Set second column", zoad.Set, "col2", "Width", 40)
    try("Insert", zoad.DoMethod, "l", "Insert", "Bottom", "new", "9")
    try("Get list", zoad.Get, "l", "Entries")
    try("Get column", zoad.Get, "col", "Title")
    try("GetEntry", zoad.DoMethod, "l", "GetEntry", 0)
    try("Set other", zoad.Set, "b", "Text", "changed")
    -- selecting, scrolling and the script's own data leave the rows and
    -- their order as they are
    try("Select Ask", zoad.DoMethod, "l", "Select", 0, "Ask")
    try("Select On", zoad.DoMethod, "l", "Select", 1, "On")
    try("Select All", zoad.DoMethod, "l", "Select", "All", "Off")
    try("Jump", zoad.DoMethod, "l", "Jump", 2)
    try("Set userdata", zoad.Set, "l", "userdata", {sorted = true})
    try("Set notifydata", zoad.Set, "l", "notifydata", "x")
    try("Set Active and First", zoad.Set, "l", "NoNotify", 1, "Active", 1, "First", 0)
    try("Set column userdata", zoad.Set, "col", "userdata", 5)
    -- anything that changes rows, their order or columns is still refused,
    -- also together with an act that alone would pass
    try("Set userdata and Quiet", zoad.Set, "l", "userdata", 1, "Quiet", 1)
    try("Remove", zoad.DoMethod, "l", "Remove", 0)
    try("Exchange", zoad.DoMethod, "l", "Exchange", 0, 1)
    try("Rename", zoad.DoMethod, "l", "Rename", 0, "z", "0")
    try("Sort", zoad.DoMethod, "l", "Sort")
    try("Clear", zoad.DoMethod, "l", "Clear")
    try("RemoveColumn", zoad.DoMethod, "l", "RemoveColumn", 1)
    try("FreeApp", zoad.FreeApp)
    try("CreateApp", zoad.CreateApp, "<application><window><vgroup><button/></vgroup></window></application>")
    later("Insert from a timer", zoad.DoMethod, "l", "Insert", "Bottom", "new", "9")
  end
  return msg.entry1 < msg.entry2 and -1 or (msg.entry1 > msg.entry2 and 1 or 0)
end)

local expected = {
  ["Set list"] = WRONG, ["Set column"] = WRONG, ["Set second column"] = WRONG, ["Insert"] = WRONG,
  ["Get list"] = "ok", ["Get column"] = "ok", ["GetEntry"] = "ok", ["Set other"] = "ok",
  ["Select Ask"] = "ok", ["Select On"] = "ok", ["Select All"] = "ok", ["Jump"] = "ok",
  ["Set userdata"] = "ok", ["Set notifydata"] = "ok", ["Set Active and First"] = "ok",
  ["Set column userdata"] = "ok",
  ["Set userdata and Quiet"] = WRONG, ["Remove"] = WRONG, ["Exchange"] = WRONG, ["Rename"] = WRONG,
  ["Sort"] = WRONG, ["Clear"] = WRONG, ["RemoveColumn"] = WRONG,
  ["FreeApp"] = ATTACHED, ["CreateApp"] = ATTACHED, ["Insert from a timer"] = "ok",
}
local function check(phase, skip)
  local wrong = {}
  for label, want in pairs(expected) do
    if label ~= skip and outcomes[label] ~= want then
      wrong[#wrong + 1] = string.format("%s, %s: %s, expected %s", phase, label, tostring(outcomes[label]), want)
    end
  end
  table.sort(wrong)
  assert(#wrong == 0, table.concat(wrong, "\n"))
end

local function rows()
  local out = {}
  for r = 0, zoad.Get("l", "Entries") - 1 do out[#out + 1] = (zoad.DoMethod("l", "GetEntry", r)) end
  return out
end
-- Until the timer the handler set has run.
local function settle(phase)
  W.until_(function() return outcomes["Insert from a timer"] ~= nil end, phase .. ": the timer's insert")
end

local base = corvantis.allocations().total
-- Each kind of list (a default list view, and one forced to the data view,
-- which orders its rows itself), inside the main loop, which runs the
-- timers the handler sets.
W.run(function() for _, mode in ipairs({"", ' forcemode="Dataview"'}) do
  local kind = mode == "" and "list view" or "data view"
  outcomes = nil
  -- The rows of the XML are sorted while the list is built: the first call.
  zoad.CreateApp([[<application><window id="w"><vgroup><button id="b">B</button>
    <listview id="l" notify="CompareItems"]] .. mode .. [[>
      <column id="col" title="Name" sortable="true"><item>b</item><item>a</item><item>c</item></column>
      <column id="col2"><item>2</item><item>1</item><item>3</item></column>
    </listview>
  </vgroup></window></application>]])
  -- (its timer runs with the event loop below, after the outcomes are reset)
  check(kind .. ", while CreateApp sorts the rows", "Insert from a timer")

  -- A sort the script asks for.
  outcomes = nil
  zoad.DoMethod("l", "Sort")
  settle(kind .. ", Sort")
  check(kind .. ", while Sort runs")

  -- A row inserted into the sorted list is placed by asking the script: the
  -- handler reads, selects and scrolls the list while the new row is not
  -- yet in its place, and the list is then whole and in order.
  outcomes = nil
  zoad.DoMethod("l", "Insert", "Sorted", "bb", "4")
  settle(kind .. ", sorted Insert")
  check(kind .. ", while a sorted Insert places its row")
  local got = rows()
  local want = {"a", "b", "bb", "c", "new", "new", "new"}
  assert(table.concat(got, ",") == table.concat(want, ","),
         kind .. ": rows after the sorted insert: " .. table.concat(got, ","))
  zoad.FreeApp()
end end)
assert(corvantis.allocations().total == base, "blocks left behind")
