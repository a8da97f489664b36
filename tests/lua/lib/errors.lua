-- Error texts in the Lua tests (tests/lua/lib/ is not run itself).
local M = {}

-- The system's message of an error raised by a zoad command or a corvantis
-- function: the text after the calling script's "file:line: ", which the
-- host puts in front when a script function made the call.
function M.message(err)
  if type(err) ~= "string" then return err end
  return (err:gsub("^[^\n]-:%d+: ", "", 1))
end

-- Calls f(...), which must fail with an error whose message holds pattern
-- (plain text).
function M.fails(pattern, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "accepted: " .. pattern)
  assert(M.message(err):find(pattern, 1, true), "expected " .. pattern .. ", got: " .. tostring(err))
end

return M
