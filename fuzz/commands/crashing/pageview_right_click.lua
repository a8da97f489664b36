-- A right click on a page view that has a context menu (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(44, function()
  c(50, "menu", "sl", 414, 23, 32)
end)
