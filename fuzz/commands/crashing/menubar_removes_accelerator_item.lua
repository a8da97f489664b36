-- A menu bar's Remove of an accelerator item (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(1, function()
  c(2, "DoMethod", "mb2", "Remove", "k3")
end)
