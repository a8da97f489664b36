-- The Listview methods through zoad.DoMethod on all three realisations:
-- entries in and out, selections, sorting, columns added and removed, the
-- refused calls with their exact messages, and no block left behind by a
-- refused call or by FreeApp.
corvantis.require("velkara")

local base = corvantis.allocations().total

local function closedApp(lists)
  return '<application><window id="w" open="false"><vgroup>' .. lists .. '</vgroup></window></application>'
end

local function rows(id)
  local out = {}
  for r = 0, zoad.Get(id, "Entries") - 1 do out[#out + 1] = table.concat({zoad.DoMethod(id, "GetEntry", r)}, "|") end
  return table.concat(out, ",")
end

local function expectError(what, expected, f, ...)
  local before = corvantis.allocations().total
  local ok, err = pcall(f, ...)
  assert(not ok, what .. ": succeeded")
  assert(string.find(err, expected, 1, true), what .. ": " .. tostring(err))
  assert(corvantis.allocations().total == before, what .. ": blocks left behind")
end

-- Two-column lists (report list and data view) and the one-column list box.
local kinds = {
  {"box", "", 1},
  {"report", 'forcemode="listview" multiselect="true"', 2},
  {"data", 'forcemode="dataview" multiselect="true"', 2},
}
for _, kind in ipairs(kinds) do
  local name, columns = kind[1], kind[3]
  local cols = '<column id="c0"><item>a</item><item>b</item></column>'
  if columns == 2 then cols = cols .. '<column id="c1"><item>1</item><item>2</item></column>' end
  local mode = kind[2]
  if name == "box" then mode = 'forcemode="listbox" multiselect="true"' end
  zoad.CreateApp(closedApp('<listview id="l" ' .. mode .. '>' .. cols .. '</listview>'))
  local function cells(...)
    local t = {...}
    if columns == 1 then return t[1] end
    return table.concat(t, "|")
  end
  local function entry(text, n)
    if columns == 1 then return text end
    return text, tostring(n)
  end
  assert(rows("l") == cells("a", "1") .. "," .. cells("b", "2"), name .. ": rows of the definition " .. rows("l"))

  -- Insert answers the row the entry went to; positions by number and name.
  assert(zoad.DoMethod("l", "Insert", "Bottom", entry("c", 3)) == 2, name .. ": append")
  assert(zoad.DoMethod("l", "Insert", "Top", entry("z", 0)) == 0, name .. ": first")
  assert(zoad.DoMethod("l", "Insert", 99, entry("y", 9)) == 4, name .. ": past the end appends")
  assert(zoad.DoMethod("l", "Insert", "Active", entry("x", 8)) == 0, name .. ": no active row inserts first")
  assert(rows("l") == table.concat({cells("x", "8"), cells("z", "0"), cells("a", "1"), cells("b", "2"),
                                    cells("c", "3"), cells("y", "9")}, ","), name .. ": " .. rows("l"))

  -- Rename takes the entry before the position, like Insert.
  zoad.DoMethod("l", "Rename", 1, entry("r", 7))
  assert(select(1, zoad.DoMethod("l", "GetEntry", 1)) == "r", name .. ": renamed")
  if columns == 2 then assert(select(2, zoad.DoMethod("l", "GetEntry", 1)) == "7", name .. ": renamed cell") end

  -- GetEntry of a row that is not there gives empty texts.
  local missing = {zoad.DoMethod("l", "GetEntry", 50)}
  assert(#missing == columns, name .. ": one value per column")
  for _, v in ipairs(missing) do assert(v == "", name .. ": empty text for a missing row") end

  -- Selections: GetSelection repeats until the end and answers a table.
  local sel = zoad.DoMethod("l", "GetSelection")
  assert(type(sel) == "table" and next(sel) == nil, name .. ": nothing selected")
  zoad.DoMethod("l", "Select", 1, "On")
  zoad.DoMethod("l", "Select", 3, "On")
  zoad.DoMethod("l", "Select", 4, "Toggle")
  sel = zoad.DoMethod("l", "GetSelection")
  assert(sel[0] == 1 and sel[1] == 3 and sel[2] == 4 and sel[3] == nil, name .. ": three selected rows")
  assert(zoad.DoMethod("l", "Select", 3, "Ask") == 1, name .. ": Ask on a selected row")
  assert(zoad.DoMethod("l", "Select", 2, "Ask") == 0, name .. ": Ask on a row not selected")
  zoad.DoMethod("l", "Select", "All", "Off")
  assert(next(zoad.DoMethod("l", "GetSelection")) == nil, name .. ": all deselected")

  -- Exchange, Move, Remove, Jump and Sort.
  zoad.DoMethod("l", "Exchange", 0, 1)
  assert(select(1, zoad.DoMethod("l", "GetEntry", 0)) == "r", name .. ": exchanged")
  zoad.DoMethod("l", "Move", 0, "Bottom")
  assert(select(1, zoad.DoMethod("l", "GetEntry", 5)) == "r", name .. ": moved to the end")
  zoad.DoMethod("l", "Remove", "Last")
  zoad.DoMethod("l", "Remove", "First")
  assert(zoad.Get("l", "Entries") == 4, name .. ": two removed")
  -- Jump only scrolls: rows, selection and answer stay as they were.
  zoad.DoMethod("l", "Exchange", 0, 3)
  local kept = rows("l")
  assert(select(1, zoad.DoMethod("l", "GetEntry", 0)) == "y", name .. ": out of order " .. kept)
  zoad.DoMethod("l", "Select", 2, "On")
  assert(select("#", zoad.DoMethod("l", "Jump", "Bottom")) == 0, name .. ": Jump answers nothing")
  assert(rows("l") == kept, name .. ": Jump keeps the rows")
  assert(zoad.Get("l", "Active") == 2, name .. ": Jump keeps the active row")
  zoad.DoMethod("l", "Select", "All", "Off")
  -- These lists have no sortable column: Sort leaves the order alone.
  zoad.DoMethod("l", "Sort")
  assert(rows("l") == kept, name .. ": Sort without a sort column keeps the order " .. rows("l"))

  -- Column ids.
  assert(zoad.DoMethod("l", "GetColumnID", "First") == "c0", name .. ": first column id")
  assert(zoad.DoMethod("l", "GetColumnID", "Last") == (columns == 2 and "c1" or "c0"), name .. ": last column id")
  expectError(name .. ": column id past the end", "Wrong usage/parameters", zoad.DoMethod, "l", "GetColumnID", 5)

  -- Refused calls.
  expectError(name .. ": unknown position name", 'Unknown value "Middle" for this tag!',
              zoad.DoMethod, "l", "Insert", "Middle", entry("q", 1))
  expectError(name .. ": missing cell text", "bad argument #" .. (3 + columns),
              zoad.DoMethod, "l", "Insert", "Bottom", columns == 2 and "only" or nil)
  if columns == 2 then
    expectError(name .. ": a cell that is not text", "bad argument #5", zoad.DoMethod, "l", "Rename", 0, "t", {})
  end

  if name == "box" then
    expectError("box: InsertColumn", "Adding and removing columns is only supported in listview and dataview mode!",
                zoad.DoMethod, "l", "InsertColumn", "Last", "n", {title = "N"})
    expectError("box: RemoveColumn", "Adding and removing columns is only supported in listview and dataview mode!",
                zoad.DoMethod, "l", "RemoveColumn", 0)
  else
    -- A column added in the middle gets the attributes of the table and
    -- empty cells; its id is taken, and a used id is refused.
    expectError(name .. ": used column id", 'ID "c0" already used by this application!',
                zoad.DoMethod, "l", "InsertColumn", 1, "c0", {})
    expectError(name .. ": attributes not a table", "Table expected in argument 5!",
                zoad.DoMethod, "l", "InsertColumn", 1, "m", "title")
    zoad.DoMethod("l", "InsertColumn", 1, "m", {title = "Middle", width = 30})
    assert(zoad.DoMethod("l", "GetColumnID", 1) == "m", name .. ": new column at 1")
    assert(zoad.DoMethod("l", "GetColumnID", 2) == "c1", name .. ": old column moved to 2")
    assert(zoad.Get("m", "Title") == "Middle", name .. ": the new column's title")
    local e = {zoad.DoMethod("l", "GetEntry", 0)}
    assert(#e == 3 and e[2] == "", name .. ": empty cell in the new column")
    zoad.DoMethod("l", "Insert", "Top", "p", "q", "r")
    assert(table.concat({zoad.DoMethod("l", "GetEntry", 0)}, "|") == "p|q|r", name .. ": three cells")
    zoad.DoMethod("l", "InsertColumn", "Last", "")
    assert(zoad.DoMethod("l", "GetColumnID", "Last") == "(none)", name .. ": column without id")
    zoad.DoMethod("l", "RemoveColumn", "Last")
    zoad.DoMethod("l", "RemoveColumn", 1)
    assert(not pcall(zoad.Get, "m", "Title"), name .. ": removed column's record is gone")
    assert(zoad.DoMethod("l", "GetColumnID", 1) == "c1", name .. ": columns after the removal")
    assert(table.concat({zoad.DoMethod("l", "GetEntry", 0)}, "|") == "p|r", name .. ": cells after the removal")
    zoad.DoMethod("l", "RemoveColumn", "First")
    zoad.DoMethod("l", "RemoveColumn", -7)
    expectError(name .. ": no column left to remove", "Wrong usage/parameters",
                zoad.DoMethod, "l", "RemoveColumn", 0)
    zoad.DoMethod("l", "InsertColumn", "First", "again", {title = "A"})
    zoad.DoMethod("l", "Insert", "Bottom", "new")
    assert(zoad.DoMethod("l", "GetEntry", "Active") == "", name .. ": no active row")
    assert(select("#", zoad.DoMethod("l", "GetEntry", zoad.Get("l", "Entries") - 1)) == 1, name .. ": one column")
  end

  zoad.DoMethod("l", "Clear")
  assert(zoad.Get("l", "Entries") == 0, name .. ": cleared")
  zoad.FreeApp()
  assert(corvantis.allocations().total == base, name .. ": blocks left after FreeApp")
end

-- Sorted lists: Insert answers the sorted place; Exchange and Move do
-- nothing and answer nothing.
for _, mode in ipairs({"listview", "dataview"}) do
  zoad.CreateApp(closedApp('<listview id="s" forcemode="' .. mode .. '"><column sortable="true" title="S">' ..
                           '<item>b</item><item>d</item></column></listview>'))
  assert(zoad.DoMethod("s", "Insert", "Bottom", "c") == 1, mode .. ": sorted place")
  assert(select("#", zoad.DoMethod("s", "Exchange", 0, 2)) == 0, mode .. ": Exchange answers nothing")
  assert(select("#", zoad.DoMethod("s", "Move", 0, 2)) == 0, mode .. ": Move answers nothing")
  assert(rows("s") == "b,c,d", mode .. ": order kept " .. rows("s"))
  zoad.FreeApp()
  assert(corvantis.allocations().total == base, mode .. ": blocks left after FreeApp")
end

-- Check box cells of a data view.
zoad.CreateApp(closedApp('<listview id="d" forcemode="dataview"><column checkbox="true" id="cb">' ..
                         '<item>on</item><item>off</item></column><column><item>x</item><item>y</item></column></listview>'))
assert(zoad.DoMethod("d", "GetState", 0, 0) == 1 and zoad.DoMethod("d", "GetState", 1, 0) == 0, "check box states")
zoad.DoMethod("d", "SetState", 1, 0, 1)
assert(zoad.DoMethod("d", "GetState", 1, 0) == 1, "SetState")
assert(select(1, zoad.DoMethod("d", "GetEntry", 1)) == "On", "check box cell as On")
zoad.DoMethod("d", "SetDisabled", 0, 0, 1)
assert(zoad.DoMethod("d", "GetDisabled", 0, 0) == 1 and zoad.DoMethod("d", "GetDisabled", 1, 0) == 0, "disabled")
-- There is no column 40: disabling it changes none of the columns there are.
zoad.DoMethod("d", "SetDisabled", 0, 40, 1)
assert(zoad.DoMethod("d", "GetDisabled", 0, 0) == 1 and zoad.DoMethod("d", "GetDisabled", 0, 1) == 0,
       "no column 40")
zoad.FreeApp()
assert(corvantis.allocations().total == base, "check boxes: blocks left after FreeApp")

-- Every allocation of an Insert and of an InsertColumn may fail without
-- leaving anything behind.
for _, call in ipairs({
  {"Insert", "Bottom", "t", "u"},
  {"InsertColumn", 1, "nc", {title = "T"}},
  {"RemoveColumn", 0},
}) do
  local failures = 0
  for n = 1, 1000 do
    zoad.CreateApp(closedApp('<listview id="f" forcemode="listview"><column><item>a</item></column>' ..
                             '<column><item>b</item></column></listview>'))
    local before = corvantis.allocations().total
    corvantis.failalloc(n)
    local ok, err = pcall(zoad.DoMethod, "f", unpack(call))
    corvantis.failalloc()
    if not ok then
      failures = failures + 1
      assert(corvantis.allocations().total == before,
             string.format("%s: allocation %d failed (%s), blocks left behind", call[1], n, tostring(err)))
    end
    zoad.FreeApp()
    assert(corvantis.allocations().total == base, call[1] .. ": blocks left after FreeApp")
    if ok then break end
  end
  print(call[1] .. ": " .. failures .. " failed allocations")
end

-- Icon columns take the icon number before the text; GetEntry with the
-- icons flag answers it before the text, -1 for a cell without image.
corvantis.brush(5, 2, 2, 0xFF00FF00)
for _, mode in ipairs({"listview", "dataview"}) do
  zoad.CreateApp(closedApp('<listview id="i" forcemode="' .. mode .. '"><column icon="true"><item>a</item></column>' ..
                           '<column><item>b</item></column></listview>'))
  assert(zoad.DoMethod("i", "Insert", "Bottom", 5, "Name", "x") == 1, mode .. ": icon row")
  zoad.DoMethod("i", "Insert", "Bottom", -1, "plain", "y")
  assert(table.concat({zoad.DoMethod("i", "GetEntry", 1, 1)}, "|") == "5|Name|x", mode .. ": icon value and texts")
  assert(table.concat({zoad.DoMethod("i", "GetEntry", 1)}, "|") == "Name|x", mode .. ": texts only")
  assert(table.concat({zoad.DoMethod("i", "GetEntry", 2, 1)}, "|") == "-1|plain|y", mode .. ": no image")
  assert(table.concat({zoad.DoMethod("i", "GetEntry", 9, 1)}, "|") == "-1||", mode .. ": no row")
  zoad.DoMethod("i", "Rename", 2, 5, "again", "z")
  assert(table.concat({zoad.DoMethod("i", "GetEntry", 2, 1)}, "|") == "5|again|z", mode .. ": renamed with icon")
  expectError(mode .. ": unknown image", "Error obtaining graphics data from brush 77!",
              zoad.DoMethod, "i", "Insert", "Bottom", 77, "n", "m")
  expectError(mode .. ": icon not a number", "bad argument #4", zoad.DoMethod, "i", "Insert", "Bottom", "n", "m")
  assert(zoad.Get("i", "Entries") == 3, mode .. ": refused inserts added nothing")
  zoad.FreeApp()
  assert(corvantis.allocations().total == base, mode .. ": icons: blocks left after FreeApp")
end
