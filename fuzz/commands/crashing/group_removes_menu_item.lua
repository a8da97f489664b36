-- A group's Remove of a menu item, then FreeApp (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(23, function()
  c(27, "DoMethod", "buttons", "Remove", "m2i")
end)
step(108, function()
  c(120, "FreeApp")
end)
