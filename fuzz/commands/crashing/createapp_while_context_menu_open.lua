-- CreateApp from a timer while a context menu is open (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(167, function()
  later(168, 435, function()
    c(171, "CreateApp", DEFINITION)
  end)
  c(173, "menu", "lvl", 570, 1, 60)
end)
