-- A menu item that a script moves to another menu keeps its keyboard
-- shortcut, typed on the window as a user types it: the shortcut chooses the
-- item in the menu it went to, in a submenu, and in the menu bar of another
-- window; on the window it left, the shortcut chooses nothing any more. The
-- same when the submenu that holds the item moves, or leaves every menu.
--
-- Each window's bar also holds an item on ctrl+L. It is typed after ctrl+K
-- on the same window: the keys arrive in the order typed, so once its
-- notification is in, ctrl+K has had its effect, or has none.
local source = os.getenv("VELKARA_SOURCE") or "../.."
local xtest = "python3 " .. source .. "/tests/lua/lib/xtest.py"
corvantis.require("velkara")

zoad.CreateApp([[<application>
<menubar id="mb">
  <menu id="m1" title="One">
    <item id="k" shortcut="ctrl+K" notify="Selected">Keep</item>
    <item id="mark1" shortcut="ctrl+L" notify="Selected">Mark</item>
  </menu>
  <menu id="m2" title="Two"><item>Other</item><menu id="sm" title="Sub"><item>S</item></menu></menu>
</menubar>
<menubar id="mb2">
  <menu id="n1" title="Three"><item id="mark2" shortcut="ctrl+L" notify="Selected">Mark</item></menu>
</menubar>
<window id="w1" title="shortcut one" menubar="mb" open="true"><vgroup><button>One</button></vgroup></window>
<window id="w2" title="shortcut two" menubar="mb2" open="true"><vgroup><button>Two</button></vgroup></window>
</application>]])

local titles = {w1 = "shortcut one", w2 = "shortcut two"}
-- Takes object out of the menu from, and puts it into the menu to.
local function move(object, from, method, to, after)
  return function()
    zoad.DoMethod(from, "Remove", object)
    if method then zoad.DoMethod(to, method, object, after) end
  end
end
-- Each step: what the script does first, the window ctrl+K is typed on, and
-- whether the item is chosen there.
local steps = {
  {nil, "w1", true},
  {move("k", "m1", "Append", "m2"), "w1", true},
  {move("k", "m2", "Append", "sm"), "w1", true},
  {move("k", "sm", "Prepend", "m1"), "w1", true},
  {move("k", "m1", "Append", "n1"), "w2", true},
  {nil, "w1", false},
  {move("k", "n1", "Insert", "m2", "sm"), "w1", true},
  {nil, "w2", false},
  -- The submenu that holds it takes it along, to the other window and out
  -- of every menu.
  {move("k", "m2", "Append", "sm"), "w1", true},
  {move("sm", "m2", "Append", "n1"), "w2", true},
  {nil, "w1", false},
  {move("sm", "n1"), "w2", false},
  {nil, "w1", false},
  {function() zoad.DoMethod("m2", "Prepend", "sm") end, "w1", true},
  {nil, "w2", false},
  {move("k", "sm"), "w1", false},
}

local step, typed, seen, settled, stepStart = 0, false, {}, false, os.time()
local function nextStep()
  step = step + 1
  local s = steps[step]
  if not s then
    corvantis.quit(0)
    return
  end
  if s[1] then s[1]() end
  typed, seen, settled, stepStart = false, {}, false, os.time()
  -- The loop has done what the change left for it once a call posted by a
  -- call posted now has run: the second comes a pass after the first.
  local at = step
  corvantis.post(function()
    corvantis.post(function() if step == at then settled = true end end)
  end)
end

corvantis.handler("Velkara", function(msg)
  if msg.attribute ~= "Selected" then return end
  seen[#seen + 1] = msg.id
  if msg.id == "mark1" or msg.id == "mark2" then
    local s = steps[step]
    local want = (s[3] and "k " or "") .. (s[2] == "w1" and "mark1" or "mark2")
    local got = table.concat(seen, " ")
    assert(got == want, string.format("step %d: ctrl+K then ctrl+L on %s gave \"%s\", not \"%s\"", step, s[2], got,
                                      want))
    nextStep()
  end
end)

-- Typed once the window is on the screen (later under emulation), and once
-- the loop has gone past the step's change, so that what the change leaves
-- for the loop is done first.
corvantis.timer(100, function()
  if typed or not settled or not steps[step] then return end
  local title = titles[steps[step][2]]
  local rc = os.execute(xtest .. " key '" .. title .. "' ctrl+k")
  assert(rc == 0 or rc == 3 * 256, "xtest.py key failed")
  if rc ~= 0 then return end
  assert(os.execute(xtest .. " key '" .. title .. "' ctrl+l") == 0, "xtest.py key failed")
  typed = true
end, true)
-- A minute for each step.
corvantis.timer(1000, function()
  if os.time() - stepStart > 60 then error("step " .. step .. ": the notifications did not arrive") end
end, true)

nextStep()
assert(corvantis.wait() == 0)
assert(step == #steps + 1)
zoad.FreeApp()
