-- A save-mode file picker runs its file dialog in a loop of its own, from
-- the click on its button, and deletes the dialog when the loop returns.
-- Timers run inside that loop; until it returns they may not free the
-- picker, the window the dialog belongs to, or the application: each is
-- refused with the message of the nested loops. Once the dialog is closed,
-- the same objects are freed, and nothing is left behind.
local source = os.getenv("VELKARA_SOURCE") or "../.."
local xtest = "python3 " .. source .. "/tests/lua/lib/xtest.py"
corvantis.require("velkara")
local StillAttached = "Cannot free object while it is still attached!"

local base = corvantis.allocations().total
zoad.CreateApp([[<application id="app">
  <window id="w" title="picker window" left="0" top="0" width="300" height="80" open="true">
    <vgroup id="g"><popfile id="p" savemode="true" title="picker dialog"/></vgroup>
  </window>
</application>]])

local function where(title)
  local x, y = io.popen(xtest .. " where '" .. title .. "'"):read("*a"):match("(%-?%d+) (%-?%d+)")
  return tonumber(x), tonumber(y)
end

-- Tried inside the dialog's loop: the picker and its window taken out
-- first, so that nothing but the loop keeps them.
local tries = {
  {"FreeObject of the picker", function() zoad.DoMethod("g", "Remove", "p") zoad.FreeObject("p") end},
  {"FreeObject of its window", function() zoad.DoMethod("app", "RemoveWindow", "w") zoad.FreeObject("w") end},
  {"FreeApp", function() zoad.FreeApp() end},
  {"CreateApp", function() zoad.CreateApp([[<application><window><vgroup><button/></vgroup></window></application>]]) end},
}
-- Each step waits for the state it needs; a click or key that came before
-- its window could take it is given again a while on.
local wrong, state, since, start = {}, "click", 0, os.time()
corvantis.timer(200, function(handle)
  assert(os.time() - start < 120, "stuck at " .. state)
  if state == "click" then
    local x, y = where("picker window")
    if not x or not zoad.Get("p", "Width") then return end
    -- The picker's button is at its right end.
    local px = x + zoad.Get("p", "Left") + zoad.Get("p", "Width") - 10
    local py = y + zoad.Get("p", "Top") + math.floor(zoad.Get("p", "Height") / 2)
    os.execute(xtest .. " click " .. px .. " " .. py)
    state, since = "open", os.time()
  elseif state == "open" then
    if not where("picker dialog") then
      if os.time() - since > 10 then state = "click" end
      return
    end
    for _, t in ipairs(tries) do
      local ok, err = pcall(t[2])
      if ok or not tostring(err):find(StillAttached, 1, true) then
        wrong[#wrong + 1] = t[1] .. " inside the dialog: " .. (ok and "done" or tostring(err))
      end
    end
    state = "close"
  elseif state == "close" then
    if not where("picker dialog") then
      state = "closed"
    elseif os.execute(xtest .. " key 'picker dialog' Escape") == 0 then
      state, since = "closing", os.time()
    end
  elseif state == "closing" then
    if not where("picker dialog") then
      state = "closed"
    elseif os.time() - since > 10 then
      state = "close"
    end
  elseif state == "closed" then
    -- Back in the main loop once the window can go (unless a try freed it).
    if zoad.HaveObject("w") ~= 0 then
      if not pcall(zoad.FreeObject, "w") then return end
      zoad.FreeObject("p")
    end
    corvantis.stoptimer(handle)
    corvantis.quit(0)
  end
end, true)
corvantis.wait()
assert(#wrong == 0, table.concat(wrong, "\n"))
zoad.FreeApp()
assert(corvantis.allocations().total == base, "blocks left behind")
