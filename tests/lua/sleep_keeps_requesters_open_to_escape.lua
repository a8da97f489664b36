-- The application's Sleep makes every window insensitive. A requester that
-- is already open when a timer puts the application to sleep stays
-- answerable: Escape still closes it (insensitive, it took no key, and its
-- loop waited for an answer that could not come). A timer keeps pressing
-- Escape meanwhile; one that fires a minute on ends the run when a
-- requester never returned.
corvantis.require("velkara")

local xml = [[<application id="app"><window id="w" open="true"><vgroup>
  <button id="b">B</button>
</vgroup></window></application>]]

local requesters = {
  {name = "Request with labels", open = function() return zoad.Request("t", "b", "A|B") end},
  {name = "Request", open = function() return zoad.Request("t", "b", "OK") end},
  {name = "pathrequest", open = function() return corvantis.pathrequest("t") end},
  {name = "stringrequest", open = function() return corvantis.stringrequest("t", "b") end},
}
for _, requester in ipairs(requesters) do
  zoad.CreateApp(xml)
  local slept = false
  -- Put to sleep once the requester's loop runs, then Escape until it ends.
  corvantis.timer(100, function()
    zoad.Set("app", "Sleep", 1)
    slept = true
  end)
  local escape = corvantis.timer(300, function() corvantis.presskey("Escape") end, true)
  local deadline = corvantis.timer(60000, function()
    io.stderr:write(requester.name .. " put to sleep did not close on Escape\n")
    os.exit(1)
  end)
  local ok, err = pcall(requester.open)
  corvantis.stoptimer(deadline)
  corvantis.stoptimer(escape)
  assert(ok, requester.name .. ": " .. tostring(err))
  assert(slept, requester.name .. ": the timer did not run inside the requester")
  assert(zoad.Get("app", "Sleep") == 1, requester.name .. ": the application woke up")
  zoad.Set("app", "Sleep", 0)
  zoad.FreeApp()
end
