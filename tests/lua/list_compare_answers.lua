-- A sorted data-view list whose CompareItems handler answers without any
-- consistent order: each call on its own, from a fixed random sequence, so
-- that the same two rows get different answers. Sorted inserts and Sort ask
-- it and keep every row exactly once; a column inserted or removed does not
-- reorder the rows, asks the handler nothing, and leaves no memory written
-- outside its blocks (the list's control rebuilds its item list then: a
-- sort of that list with the script's answers ran off its ends, and the
-- process aborted at a later free of the block, under the sanitizer at a
-- column call or at FreeApp).
corvantis.require("velkara")
local base = corvantis.allocations().total

local state = 12345
local function rnd(n)
  state = state * 16807 % 2147483647
  return state % n + 1
end
local asked, answer = 0, nil
corvantis.handler("Velkara", function(msg)
  if msg.attribute ~= "CompareItems" then return end
  asked = asked + 1
  return answer(msg)
end)

local cases = {
  -- Nearly always "first before second": a sort runs far past either end.
  {name = "300 rows, mostly before", rows = 300, rounds = 1, answer = function() return rnd(10) <= 9 and -1 or 1 end},
  -- Before, equal, after or the texts' order, at random: two rows are enough.
  {name = "2 rows, any answer", rows = 2, rounds = 40, answer = function(msg)
    return ({-1, 0, 1, msg.entry1 < msg.entry2 and -1 or 1})[rnd(4)]
  end},
}

for _, case in ipairs(cases) do
  local what = case.name
  answer = case.answer
  zoad.CreateApp([[<application><window id="w" open="false"><vgroup>
   <listview id="dv" forcemode="dataview" notify="CompareItems">
    <column id="c0" title="Key" sortable="true"/><column id="c1" title="N"/>
   </listview></vgroup></window></application>]])
  local ROWS = case.rows
  asked = 0
  for i = 1, ROWS do zoad.DoMethod("dv", "Insert", "Bottom", string.format("r%03d", (i * 37) % ROWS), tostring(i)) end
  assert(asked > 0, what .. ": sorted inserts ask the handler")
  assert(zoad.Get("dv", "Entries") == ROWS, what .. ": rows: " .. zoad.Get("dv", "Entries"))

  -- The rows as shown (key and number of every position: the texts that
  -- are not empty, whatever columns came in), and a check that each
  -- inserted row is there exactly once.
  local function shown()
    local out = {}
    for p = 0, zoad.Get("dv", "Entries") - 1 do
      local texts = {}
      for _, text in ipairs({zoad.DoMethod("dv", "GetEntry", p)}) do
        if text ~= "" then texts[#texts + 1] = text end
      end
      out[#out + 1] = table.concat(texts, ":")
    end
    return out
  end
  local function everyRowOnce(rows, when)
    assert(#rows == ROWS, when .. ": " .. #rows .. " rows")
    local seen = {}
    for _, r in ipairs(rows) do
      local n = tonumber(r:match(":(%d+)$"))
      assert(n and not seen[n], when .. ": row " .. r .. " twice or unnamed")
      seen[n] = true
    end
  end
  local order = shown()
  everyRowOnce(order, what .. ", inserted")

  -- Columns in and out (never the key column, which sorts the list): each
  -- makes the control rebuild its item list.
  local changes = {
    {"InsertColumn Last", function(k) zoad.DoMethod("dv", "InsertColumn", "Last", "n" .. k, {title = "N1"}) end},
    {"InsertColumn First", function(k) zoad.DoMethod("dv", "InsertColumn", "First", "f" .. k, {title = "N2"}) end},
    {"InsertColumn 1", function(k) zoad.DoMethod("dv", "InsertColumn", 1, "m" .. k, {title = "N3"}) end},
    {"RemoveColumn 0", function() zoad.DoMethod("dv", "RemoveColumn", 0) end},
    {"RemoveColumn Last", function() zoad.DoMethod("dv", "RemoveColumn", "Last") end},
    {"RemoveColumn 0 again", function() zoad.DoMethod("dv", "RemoveColumn", 0) end},
  }
  for k = 1, case.rounds do
    for _, c in ipairs(changes) do
      local when = what .. ", round " .. k .. ", " .. c[1]
      local before = asked
      c[2](k)
      assert(asked == before, when .. ": the handler was asked " .. (asked - before) .. " times")
      local now = shown()
      everyRowOnce(now, when)
      for p = 1, ROWS do assert(now[p] == order[p], when .. ": position " .. (p - 1) .. " " .. now[p] .. ", was " .. order[p]) end
    end
  end

  -- A Sort asks the handler again; the rows stay, each once.
  local before = asked
  zoad.DoMethod("dv", "Sort")
  assert(asked > before, what .. ": Sort asks the handler")
  zoad.DoMethod("dv", "InsertColumn", "Last", "n", {title = "N4"})
  everyRowOnce(shown(), what .. ", sorted again")

  zoad.FreeApp()
  assert(corvantis.allocations().total == base, what .. ": blocks left after FreeApp")
end
print("ok")
