-- Error texts in the Lua tests (tests/lua/lib/ is not run itself).
local M = {}

-- The system's message of an error raised by a zoad command or a corvantis
-- function: the text after the calling script's "file:line: ", which the
-- host puts in front when a script function made the call.
function M.message(err)
  if type(err) ~= "string" then return err end
  return (err:gsub("^[^\n]-:%d+: ", "", 1))
end

-- Calls f(...) from a script function, as a script calls it, and checks
-- that it raises a message holding expected (plain text) with that calling
-- function's "file:line: " in front.
function M.fails(expected, f, ...)
  local args, n = {...}, select("#", ...)
  local ok, err = pcall(function() return f(unpack(args, 1, n)) end)
  assert(not ok, "no error, expected: " .. expected)
  assert(err:find("^[^\n]-errors%.lua:%d+: "), "the error carries the caller's position: " .. err)
  assert(M.message(err):find(expected, 1, true), "expected '" .. expected .. "', got: " .. err)
end

return M
