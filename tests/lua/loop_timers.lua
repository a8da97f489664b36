-- Timers in the main loop: a one-shot timer fires once, a repeating one keeps
-- firing until stopped, a timer stopped inside its own callback fires no
-- more, and a timer callback ends the loop with quit(7); the loop runs once,
-- so a second wait() returns 1003 at once.
local ok, err = pcall(corvantis.timer, 10, function() end)
assert(not ok and err:find("require a GUI plug-in first", 1, true), err)
ok, err = pcall(corvantis.quit, 1)
assert(not ok and err:find("only a timer or event handler can quit", 1, true), err)

corvantis.require("velkara")

for _, bad in ipairs({{-1, print}, {1.5, print}, {"x", print}, {10, 5}, {10, nil}}) do
  ok, err = pcall(corvantis.timer, bad[1], bad[2])
  assert(not ok and err:find("bad argument", 1, true), tostring(err))
end
assert(corvantis.stoptimer(12345) == false, "an unknown handle stops nothing")

local count = {once = 0, repeating = 0, self = 0, watcher = 0}
local handles = {}
local repeatingAtWatcherStart

local function finish(h)
  count.watcher = count.watcher + 1
  if count.watcher < 10 then return end
  -- Ten watcher ticks later the wrong timers would have fired again.
  assert(count.once == 1, "one-shot fired " .. count.once .. " times")
  assert(count.self == 2, "self-stopped timer fired " .. count.self .. " times")
  assert(count.repeating > repeatingAtWatcherStart, "the repeating timer stopped by itself")
  assert(corvantis.stoptimer(handles.once) == false, "a one-shot timer is gone once it fired")
  assert(corvantis.stoptimer(handles.self) == false, "stopped already")
  assert(corvantis.stoptimer(handles.repeating) == true)
  assert(corvantis.stoptimer(handles.repeating) == false)
  corvantis.stoptimer(h)
  corvantis.quit(7)
  error("not reached: quit unwinds the callback")
end

handles.once = corvantis.timer(5, function(h)
  assert(h == handles.once)
  count.once = count.once + 1
end)
handles.repeating = corvantis.timer(5, function(h)
  assert(h == handles.repeating)
  count.repeating = count.repeating + 1
end, true)
handles.self = corvantis.timer(5, function(h)
  count.self = count.self + 1
  if count.self == 2 then
    assert(corvantis.stoptimer(h) == true)
    repeatingAtWatcherStart = count.repeating
    handles.watcher = corvantis.timer(5, finish, true)
  end
end, true)
assert(handles.once ~= handles.repeating and handles.repeating ~= handles.self)

local rc = corvantis.wait()
assert(rc == 7, "wait returned " .. tostring(rc))
assert(count.watcher == 10)
assert(corvantis.wait() == 1003, "the main loop runs once")
