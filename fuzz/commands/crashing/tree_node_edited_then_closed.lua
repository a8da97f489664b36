-- A tree node being edited, then every node closed (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(106, function()
  c(110, "DoMethod", "dlg", "ShowModal")
  c(111, "DoMethod", "n3", "Edit")
end)
step(131, function()
  c(132, "DoMethod", "tv", "Close", "root")
end)
