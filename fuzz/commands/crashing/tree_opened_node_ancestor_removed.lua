-- A tree node opened, then a node around it removed in the same turn: the
-- next idle pass reads the freed entry (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(112, function()
  c(113, "DoMethod", "tv", "Open", "n3", 1)
  c(114, "DoMethod", "tv", "Remove", "n2")
end)
