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

zoad.CreateApp([[<application><window id="w" open="true" notify="Activate"><vgroup>
  <textentry id="e">abc</textentry>
  <treeview id="t1" forcemode="Dataview" notify="StartEditing;AbortEditing" editablenodes="true">
    <column title="A" editable="true"/>
    <node id="n1" name="Root"><leaf id="l1"><item>x</item></leaf><leaf><item>y</item></leaf></node>
  </treeview>
  <listview id="dl" notify="StartEditing;AbortEditing">
    <column title="T" editable="true"><item>a</item><item>b</item><item>c</item></column>
  </listview>
</vgroup></window></application>]])

-- What the handler does, and whether the cell opens after it. The modal
-- dialog (a new one each time) is ended once the window system has it on
-- the screen (its SizeChange), so that its loop has run while the view
-- redrew as the window under the dialog was disabled.
local dialogs, dialogShown = 0, false
local handlers = {
  {"nothing", function() end, true},
  {"ShowModal", function()
    dialogs = dialogs + 1
    local id = "d" .. dialogs
    zoad.CreateDialog('<dialog id="' .. id .. '" notify="SizeChange"><vgroup><button>OK</button></vgroup></dialog>', "w")
    dialogShown = false
    local since = os.time()
    corvantis.timer(20, function(t)
      if not dialogShown and os.time() - since < 60 then return end
      corvantis.stoptimer(t)
      zoad.DoMethod(id, "EndModal", 1)
    end, true)
    zoad.DoMethod(id, "ShowModal")
  end, false},
}
-- The cells edited: the view, then Edit's object and arguments.
local cells = {
  {"t1", "n1"},
  {"t1", "l1", 0},
  {"dl", "dl", 1, 0},
}

local current, asked, aborted, activated
corvantis.handler("Velkara", function(msg)
  if msg.attribute == "Activate" and msg.triggervalue == 1 then
    activated = true
  elseif msg.attribute == "SizeChange" then
    dialogShown = true
  elseif msg.attribute == "StartEditing" then
    asked = msg.id
    current[2]()
    return 1
  elseif msg.attribute == "AbortEditing" then
    aborted = msg.id
  end
end)

-- The window system makes the window active some time after it is shown;
-- the cases start once it has (an activation that comes later moves the
-- focus, which ends an open edit). Each case, once the entry has the focus:
-- Edit; for a handler that lets the cell open, the focus then leaves the
-- entry for the cell's editor, and moving it back cancels the edit
-- (AbortEditing). For one that keeps it closed, the focus stays in the
-- entry, and once the notifications queued by moving it there again have
-- been delivered, none was AbortEditing.
local W = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")
local function focused(id) return function() return zoad.Get("w", "ActiveObject") == id end end
local wrong = {}
W.run(function()
  W.until_(function() return activated end, "the window was not made active")
  for _, h in ipairs(handlers) do
    for _, c in ipairs(cells) do
      local name = string.format("%s edited, handler running %s", c[2], h[1])
      zoad.Set("w", "ActiveObject", "e")
      W.until_(focused("e"), name .. ": the entry did not get the focus")
      current, asked, aborted = h, nil, nil
      zoad.DoMethod(c[2], "Edit", select(3, unpack(c)))
      W.until_(function() return asked ~= nil end, name .. ": the handler was not asked")
      if asked ~= c[1] then
        wrong[#wrong + 1] = name .. ": the handler was asked for " .. tostring(asked)
      elseif h[3] then
        W.until_(function() return not focused("e")() end, name .. ": the cell did not open (the focus stayed)")
        zoad.Set("w", "ActiveObject", "e")
        W.until_(function() return aborted == c[1] end, name .. ": the cell did not open (no AbortEditing)")
      else
        W.delivered()
        zoad.Set("w", "ActiveObject", "e")
        W.until_(focused("e"), name .. ": the entry did not get the focus back")
        W.delivered()
        if aborted then wrong[#wrong + 1] = name .. ": the cell opened" end
      end
    end
  end
end)
assert(#wrong == 0, table.concat(wrong, "\n"))
zoad.FreeApp()
