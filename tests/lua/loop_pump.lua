-- Host events outside the main loop: pump() dispatches posted calls, returns
-- a quit code, raises a handler's error (the calls behind it stay queued);
-- sleep(); then a posted call quits the main loop from idle time with the
-- default code 0.
local ok, err = pcall(corvantis.pump, 4)
assert(not ok and err:find("require a GUI plug-in first", 1, true), err)

corvantis.require("velkara")

local ran = {}
local function note(name) return function() ran[#ran + 1] = name end end

corvantis.post(note("a"))
corvantis.post(note("b"))
assert(corvantis.pump(4) == nil)
assert(table.concat(ran, ",") == "a,b", table.concat(ran, ","))
assert(corvantis.pump(8) == nil, "nothing pending")

-- Without flags a dispatch waits for 10 ms since the last one.
corvantis.post(note("c"))
corvantis.sleep(15)
corvantis.pump()
assert(ran[3] == "c", "pump after 15 ms dispatches")

corvantis.post(function() error("handler failed", 0) end)
corvantis.post(note("d"))
ok, err = pcall(corvantis.pump, 4)
assert(not ok and err == "handler failed", tostring(err))
assert(#ran == 3, "the call behind the failing one waits")
corvantis.pump(4)
assert(ran[4] == "d")

corvantis.post(function() error({}) end)
ok, err = pcall(corvantis.pump, 4)
assert(not ok and err == "(error object is a table value)", tostring(err))

corvantis.post(function() corvantis.quit(3) end)
assert(corvantis.pump(4) == 3)
-- A quit stands even when the handler catches the unwinding error.
corvantis.post(function()
  local caught = pcall(corvantis.quit, -2)
  assert(not caught)
end)
assert(corvantis.pump(4) == -2)

corvantis.sleep(0)
corvantis.sleep(-5)
for _, bad in ipairs({{corvantis.pump, "x"}, {corvantis.pump, -1}, {corvantis.sleep, 1.5},
                      {corvantis.sleep, nil}, {corvantis.post, 1}, {corvantis.stoptimer, "x"}}) do
  ok, err = pcall(bad[1], bad[2])
  assert(not ok and err:find("bad argument", 1, true), tostring(err))
end

corvantis.post(function() corvantis.quit() end)
assert(corvantis.wait() == 0)
assert(corvantis.wait() == 1003)
