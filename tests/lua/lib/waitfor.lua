-- Waiting for a state in the Lua tests (tests/lua/lib/ is not run itself).
-- The suite runs on busy machines and under qemu-arm, where a window shows,
-- a focus moves or a notification arrives seconds later than on an idle
-- machine: a test waits for the state it checks, bounded by BOUND seconds,
-- and never for a fixed time or a fixed number of loop passes.
local M = {BOUND = 60}

local function elapsed(start) return os.time() - start end

local function timeout(what, bound)
  return string.format("%s: not within %d s", what, bound)
end

-- Outside the main loop: delivers the pending events, a short pause between
-- passes, until done() is true; raises "what: not within N s" after bound
-- seconds (BOUND by default).
function M.pump(done, what, bound)
  bound = bound or M.BOUND
  local start = os.time()
  while not done() do
    if elapsed(start) > bound then error(timeout(what, bound), 2) end
    corvantis.sleep(5)
    corvantis.pump(4)
  end
end

-- Outside the main loop: delivers everything queued for the script so far
-- (notifications included, and what their handlers queue meanwhile) by
-- posting a call behind it and pumping until that call ran.
function M.pumped(what)
  local ran = false
  corvantis.post(function() ran = true end)
  M.pump(function() return ran end, what or "the events queued before")
end

-- Runs body() inside the main loop, in a coroutine that a timer resumes
-- every few milliseconds, and ends the loop once body has returned; an
-- error in body (or a wait that timed out) is raised here. body waits with
-- M.until_; it does not call corvantis.quit. While body is inside a call
-- that runs a loop of its own (a modal dialog), the timer leaves it alone.
-- This runs the program's main loop, which runs only once.
function M.run(body)
  local failure
  local steps = coroutine.create(body)
  corvantis.timer(5, function(handle)
    if coroutine.status(steps) ~= "suspended" then return end
    local ok, err = coroutine.resume(steps)
    if not ok then failure = debug.traceback(steps, tostring(err)) end
    if not ok or coroutine.status(steps) == "dead" then
      corvantis.stoptimer(handle)
      corvantis.quit(0)
    end
  end, true)
  corvantis.wait()
  if failure then error(failure, 2) end
end

-- Inside M.run's body: lets the loop run until done() is true; raises
-- "what: not within N s" after bound seconds (BOUND by default).
function M.until_(done, what, bound)
  bound = bound or M.BOUND
  local start = os.time()
  while not done() do
    if elapsed(start) > bound then error(timeout(what, bound), 2) end
    coroutine.yield()
  end
end

-- Inside M.run's body: lets the loop deliver everything queued for the
-- script so far (notifications included) by posting a call behind it and
-- waiting until that call ran.
function M.delivered(what)
  local ran = false
  corvantis.post(function() ran = true end)
  M.until_(function() return ran end, what or "the events queued before")
end

return M
