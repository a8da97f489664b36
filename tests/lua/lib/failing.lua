-- Out-of-memory runs for the Lua tests (tests/lua/lib/ is not run itself).
local M = {}

-- Runs call() with allocation n failing, for n = 1, 2, ... until it
-- succeeds; after every failed run the host must hold exactly the blocks
-- it held before, and undo() after the successful one must give back every
-- block the call made. Returns the number of failed runs (at least one).
function M.sweep(name, call, undo)
  local base = corvantis.allocations().total
  local failures = 0
  for n = 1, 100000 do
    corvantis.failalloc(n)
    local ok, err = pcall(call)
    corvantis.failalloc()
    if ok then
      undo()
      assert(corvantis.allocations().total == base, name .. ": blocks left after undoing")
      break
    end
    failures = failures + 1
    local now = corvantis.allocations().total
    assert(now == base, string.format("%s: allocation %d failed: %s; %d blocks left behind", name, n,
                                      tostring(err), now - base))
  end
  assert(failures > 0, name .. ": no allocation was made")
  return failures
end

return M
