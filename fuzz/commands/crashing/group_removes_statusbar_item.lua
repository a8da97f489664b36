-- A group's Remove of a status-bar item (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(106, function()
  c(109, "DoMethod", "top", "Remove", "st1", 2)
end)
