-- A Paste waits for the clipboard in a loop of the toolkit's, and timers run
-- inside it. Until the Paste returns, a timer may not free the text control
-- it works on, nor anything holding it: FreeApp, CreateApp, FreeDialog of its
-- dialog and FreeObject of its detached group are refused with the message of
-- the modal loops; other commands go on as usual. The host aborts on a use of
-- freed memory in the sanitizer build and exits 3 on a block left behind.
corvantis.require("velkara")

local StillAttached = "Cannot free object while it is still attached!"
local xml = [[<application><window id="w" open="true"><vgroup>
  <textentry id="e">abc</textentry><texteditor id="ed">x</texteditor>
</vgroup></window></application>]]

-- Where the control lives, and the command that would free it.
local owners = {
  {name = "FreeApp", setup = function() return "e" end, free = function() zoad.FreeApp() end},
  {name = "CreateApp", setup = function() return "ed" end, free = function() zoad.CreateApp(xml) end},
  {name = "FreeDialog",
   setup = function()
     zoad.CreateDialog([[<dialog id="d" open="true"><vgroup><textentry id="de">d</textentry></vgroup></dialog>]])
     return "de"
   end,
   free = function() zoad.FreeDialog("d") end},
  {name = "FreeObject",
   setup = function()
     zoad.CreateObject([[<vgroup id="g"><texteditor id="ge">g</texteditor></vgroup>]], "w")
     return "ge"
   end,
   free = function() zoad.FreeObject("g") end},
}

local base = corvantis.allocations().total
for _, owner in ipairs(owners) do
  zoad.CreateApp(xml)
  local target = owner.setup()
  local outcome, readable
  corvantis.timer(0, function()
    local ok, err = pcall(owner.free)
    outcome = ok and "freed" or tostring(err)
    -- Reading and changing the control itself is still allowed.
    readable = pcall(zoad.Set, target, "Disabled", false) and pcall(zoad.Get, target, "Disabled")
  end)
  zoad.DoMethod(target, "Paste")
  assert(outcome, owner.name .. ": the timer did not run inside the Paste")
  assert(outcome:find(StillAttached, 1, true), owner.name .. " during the Paste: " .. outcome)
  assert(readable, owner.name .. ": the control could not be read during the Paste")
  -- Once the Paste has returned, the same command goes through.
  owner.free()
  assert(zoad.HaveObject(target) == 0 or owner.name == "CreateApp", owner.name .. " freed nothing")
  zoad.FreeApp()
end
assert(corvantis.allocations().total == base, "blocks left behind")

-- While the Paste waits, wx holds back the user's input: a requester or a
-- modal dialog opened by a timer inside the wait could never be answered.
-- Both are refused with 1055 until the Paste has returned. A timer keeps
-- pressing Escape meanwhile, and one that fires a minute on ends the run
-- when a loop opened all the same and never returned.
local WrongUsage = "Wrong usage/parameters for this command!"
local loops = {
  {name = "Request", open = function() return zoad.Request("t", "b", "OK") end},
  {name = "Request with labels", open = function() return zoad.Request("t", "b", "A|B") end},
  {name = "ShowModal", open = function() return zoad.DoMethod("md", "ShowModal") end},
}
for _, loop in ipairs(loops) do
  zoad.CreateApp(xml)
  zoad.CreateDialog([[<dialog id="md"><vgroup><button id="mdb">OK</button></vgroup></dialog>]])
  local outcome
  local escape = corvantis.timer(200, function() corvantis.presskey("Escape") end, true)
  local deadline = corvantis.timer(60000, function()
    io.stderr:write(loop.name .. " inside the Paste was opened and could not be answered\n")
    os.exit(1)
  end)
  corvantis.timer(0, function()
    local ok, err = pcall(loop.open)
    outcome = ok and "opened" or tostring(err)
  end)
  zoad.DoMethod("e", "Paste")
  corvantis.stoptimer(deadline)
  corvantis.stoptimer(escape)
  assert(outcome, loop.name .. ": the timer did not run inside the Paste")
  assert(outcome:find(WrongUsage, 1, true), loop.name .. " inside the Paste: " .. outcome)
  zoad.FreeApp()
end
-- wx has one clipboard, open while a Paste waits for it: a Paste that a timer
-- runs meanwhile, into another control or the same one, is refused, never
-- reported done with nothing pasted. Once the first has returned it runs.
for _, pair in ipairs{{"e", "ed"}, {"ed", "e"}, {"e", "e"}} do
  local outer, inner = pair[1], pair[2]
  zoad.CreateApp(xml)
  local outcome
  corvantis.timer(0, function()
    local ok, err = pcall(zoad.DoMethod, inner, "Paste")
    outcome = ok and "pasted" or tostring(err)
  end)
  zoad.DoMethod(outer, "Paste")
  local where = "Paste into " .. inner .. " inside a Paste into " .. outer
  assert(outcome, where .. ": the timer did not run inside the Paste")
  assert(outcome:find(WrongUsage, 1, true), where .. ": " .. outcome)
  local ok, err = pcall(zoad.DoMethod, inner, "Paste")
  assert(ok, "Paste into " .. inner .. " after the other returned: " .. tostring(err))
  zoad.FreeApp()
end
assert(corvantis.allocations().total == base, "blocks left behind")

-- Outside a Paste the requester opens as usual.
zoad.CreateApp(xml)
corvantis.answer({button = "ok"})
assert(zoad.Request("t", "b", "OK") == 0)
zoad.FreeApp()
assert(corvantis.allocations().total == base, "blocks left behind")
