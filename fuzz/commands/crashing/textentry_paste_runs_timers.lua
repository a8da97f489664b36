-- A text entry's Paste runs timers while it waits for the clipboard; one of them calls CreateApp (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(1, function()
  later(2, 0, function()
    c(3, "CreateApp", DEFINITION)
  end)
  c(4, "DoMethod", "name", "Paste")
end)
