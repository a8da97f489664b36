-- A text entry's Paste runs timers while it waits for the clipboard; one of them calls CreateApp (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(138, function()
  later(139, 50, function()
    c(142, "CreateApp", DEFINITION)
  end)
end)
step(160, function()
  c(161, "DoMethod", "hspl", BIG)
  c(162, "DoMethod", "name", "Paste")
end)
