-- A tree entry made active, then removed in the same turn: the next idle
-- pass reads the freed entry (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(306, function()
  c(307, "Set", "tv", "Active", "l4")
  c(309, "DoMethod", "tv", "Remove", "Active")
end)
