-- A timer that ticks five times, then ends the script.
--
--   ./run examples/timer.lua
--
-- corvantis.wait() runs the GUI plug-in's event loop. The timer's function
-- runs inside that loop; corvantis.quit(code) ends the loop from there, and
-- wait() returns the code.
corvantis.require("velkara")

local ticks = 0
corvantis.timer(200, function(timer)
  ticks = ticks + 1
  print(string.format("tick %d", ticks))
  if ticks == 5 then
    corvantis.stoptimer(timer)
    corvantis.quit(0)
  end
end, true)  -- true: repeat every 200 ms until stopped

local code = corvantis.wait()
print(string.format("the loop ended with code %d after %d ticks", code, ticks))
