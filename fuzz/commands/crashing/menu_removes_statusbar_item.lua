-- A menu's Remove of a status-bar item (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(5, function()
  c(7, "DoMethod", "msub", "Remove", "st1")
end)
