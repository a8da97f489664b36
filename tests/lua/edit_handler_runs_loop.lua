-- A data view (tree or list) asks its StartEditing handler while GTK is
-- opening the cell: GTK has applied the row to the column's cells and keeps
-- the column's copy of the row's path for the editor. A handler that runs a
-- loop (here a modal dialog) lets the view draw meanwhile, which frees that
-- copy: the cell then stays closed, as if the handler had answered 0. A
-- handler that runs no loop lets it open. Whether a cell opened shows when
-- the focus moves away: an open edit is cancelled and reports AbortEditing.
-- (On the code before, the sanitizer build aborted on the freed path, and
-- the plain build opened the cell.)
corvantis.require("velkara")

zoad.CreateApp([[<application><window id="w" open="true"><vgroup>
  <textentry id="e">abc</textentry>
  <treeview id="t1" forcemode="Dataview" notify="StartEditing;AbortEditing" editablenodes="true">
    <column title="A" editable="true"/>
    <node id="n1" name="Root"><leaf id="l1"><item>x</item></leaf><leaf><item>y</item></leaf></node>
  </treeview>
  <listview id="dl" notify="StartEditing;AbortEditing">
    <column title="T" editable="true"><item>a</item><item>b</item><item>c</item></column>
  </listview>
</vgroup></window></application>]])
zoad.CreateDialog([[<dialog id="d"><vgroup><button id="db">OK</button></vgroup></dialog>]], "w")

-- What the handler does, and whether the cell opens after it.
local handlers = {
  {"nothing", function() end, true},
  {"ShowModal", function()
    corvantis.timer(100, function() zoad.DoMethod("d", "EndModal", 1, 1) end)
    zoad.DoMethod("d", "ShowModal")
  end, false},
}
-- The cells edited: the view, then Edit's object and arguments.
local cells = {
  {"t1", "n1"},
  {"t1", "l1", 0},
  {"dl", "dl", 1, 0},
}

local current, asked, aborted
corvantis.handler("Velkara", function(msg)
  if msg.attribute == "StartEditing" then
    asked = msg.id
    current[2]()
    return 1
  elseif msg.attribute == "AbortEditing" then
    aborted = msg.id
  end
end)

-- Each case takes three turns: Edit, then the focus moved to the entry,
-- then the outcome read once the notifications have come.
local cases = {}
for _, h in ipairs(handlers) do
  for _, c in ipairs(cells) do cases[#cases + 1] = {h, c} end
end
local wrong = {}
local step = 0
corvantis.timer(200, function(handle)
  local case = cases[math.floor(step / 3) + 1]
  if not case then
    corvantis.stoptimer(handle)
    corvantis.quit(0)
    return
  end
  local h, c = case[1], case[2]
  local phase = step % 3
  step = step + 1
  if phase == 0 then
    current, asked, aborted = h, nil, nil
    zoad.DoMethod(c[2], "Edit", select(3, unpack(c)))
  elseif phase == 1 then
    zoad.Set("w", "ActiveObject", "e")
  else
    local name = string.format("%s edited, handler running %s", c[2], h[1])
    if asked ~= c[1] then
      wrong[#wrong + 1] = name .. ": the handler was not asked (" .. tostring(asked) .. ")"
    elseif h[3] and aborted ~= c[1] then
      wrong[#wrong + 1] = name .. ": the cell did not open"
    elseif not h[3] and aborted then
      wrong[#wrong + 1] = name .. ": the cell opened"
    end
  end
end, true)
corvantis.wait()
assert(#wrong == 0, table.concat(wrong, "\n"))
zoad.FreeApp()
