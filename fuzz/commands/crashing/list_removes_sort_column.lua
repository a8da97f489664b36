-- Removing the sort column of a data-view list (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(157, function()
  c(159, "DoMethod", "lvd", "RemoveColumn", "Last")
end)
