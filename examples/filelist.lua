-- A report list: columns with titles, an icon column, sorting by a click on
-- a column header (the Size column sorted by number through the script), a
-- context menu that only opens over a row, and rows added and removed by the
-- script.
--
--   ./run examples/filelist.lua      click the headers, right-click a row
--   ./run examples/filelist.lua 3    ends by itself after three seconds
corvantis.require("velkara")

-- Icons are the host's brushes (numbers 1 and 2): a folder and a file.
local function square(colour, inner)
  local pixels = {}
  for y = 0, 15 do
    for x = 0, 15 do
      local edge = x == 0 or y == 0 or x == 15 or y == 15
      pixels[#pixels + 1] = edge and 0xFF303030 or (y < 4 and inner or colour)
    end
  end
  return pixels
end
corvantis.brush(1, 16, 16, square(0xFFE8B040, 0xFFC08020))
corvantis.brush(2, 16, 16, square(0xFFF0F0F0, 0xFF6080C0))

local added = 0
local function addRow()
  added = added + 1
  -- One icon number for the icon column, then one text per column.
  zoad.DoMethod("files", "Insert", "Bottom", 2, "new" .. added .. ".txt", tostring(added * 100), "Text")
end

local function countRows()
  zoad.Set("count", "Text", zoad.Get("files", "Entries") .. " rows")
end

-- The row under the context menu, kept for its items.
local menuRow = -1

-- The handler comes before CreateApp: the XML's rows are sorted through
-- CompareItems while the window is built.
corvantis.handler("Velkara", function(msg)
  -- Synchronous questions come first: the list waits for the answer.
  if msg.attribute == "CompareItems" then
    -- Two cells of the column sorted by; Size compares as numbers.
    local a, b = tonumber(msg.entry1), tonumber(msg.entry2)
    if a and b then return a - b end
    return msg.entry1 < msg.entry2 and -1 or (msg.entry1 > msg.entry2 and 1 or 0)
  elseif msg.attribute == "ContextMenu" and msg.id == "files" then
    menuRow = msg.row
    return msg.row >= 0 and 1 or 0  -- 0: no menu below the rows
  end
  -- Queued notifications.
  if msg.id == "add" then
    addRow()
  elseif msg.id == "drop" or msg.id == "remove" then
    if msg.id == "remove" and menuRow >= 0 then zoad.Set("files", "Active", menuRow) end
    if zoad.Get("files", "Active") >= 0 then zoad.DoMethod("files", "Remove", "Active") end
  elseif msg.id == "open" or msg.attribute == "DoubleClick" then
    local row = msg.id == "open" and menuRow or zoad.Get("files", "Active")
    if row >= 0 then print("open " .. zoad.DoMethod("files", "GetEntry", row)) end
  elseif msg.attribute == "CloseRequest" then
    corvantis.quit(0)
  end
  countRows()
end)

zoad.CreateApp([[
<application id="app">
  <menu id="rowmenu" title="Row">
    <item id="open">_Open</item>
    <item id="remove">_Remove</item>
  </menu>
  <window id="win" title="Files" notify="CloseRequest">
    <vgroup>
      <listview id="files" height="220" contextmenu="rowmenu" notify="CompareItems;ContextMenu;DoubleClick">
        <column id="name" title="Name" icon="true" width="200" sortable="true">
          <item icon="1">Documents</item>
          <item icon="2">notes.txt</item>
          <item icon="2">budget.csv</item>
        </column>
        <column id="size" title="Size" width="90" align="right" sortable="true">
          <item>4096</item><item>812</item><item>15360</item>
        </column>
        <column id="kind" title="Kind" width="120" sortable="true">
          <item>Folder</item><item>Text</item><item>Table</item>
        </column>
      </listview>
      <hgroup>
        <button id="add">_Add a row</button>
        <button id="drop">Remove the _selected row</button>
        <hspace/>
        <text id="count">3 rows</text>
      </hgroup>
    </vgroup>
  </window>
</application>]])

-- Sorted by size to start with; rows added later go to their sorted place.
zoad.Set("files", "SortColumn", 1)
addRow()
zoad.Set("files", "Active", 0)
countRows()

local seconds = tonumber(arg and arg[1])
if seconds then
  -- The timed run shows rows coming and going before it ends.
  corvantis.timer(300, function(t)
    addRow()
    if zoad.Get("files", "Entries") > 6 then zoad.DoMethod("files", "Remove", "First") end
    countRows()
  end, true)
  corvantis.timer(math.floor(seconds * 1000), function() corvantis.quit(0) end)
end
local code = corvantis.wait()
zoad.FreeApp()
print("the list ended with code " .. code)
