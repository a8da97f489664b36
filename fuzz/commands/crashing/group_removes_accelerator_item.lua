-- A group's Remove of an accelerator item (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(221, function()
  later(223, 10, function()
    c(227, "DoMethod", "dlgg", "Remove", "k2")
  end)
end)
