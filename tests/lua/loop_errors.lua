-- Errors raised in timer callbacks: by default one ends the main loop and
-- wait() raises its message; with passerrors(true) the host lets it pass and
-- the loop goes on.
corvantis.require("velkara")

assert(corvantis.passerrors(true) == false, "errors end loops by default")
local passedOn = false
corvantis.timer(1, function()
  corvantis.timer(1, function()
    passedOn = true
    assert(corvantis.passerrors(false) == true)
    error("boom in a timer", 0)
  end)
  error("this one is let pass", 0)
end)

local ok, err = pcall(corvantis.wait)
assert(not ok, "wait() returned " .. tostring(err))
assert(err == "boom in a timer", err)
assert(passedOn, "the loop went on after the passed error")
assert(corvantis.wait() == 1003)
