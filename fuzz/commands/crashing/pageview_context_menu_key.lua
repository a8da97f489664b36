-- The Menu key with the focus inside a page view that has a context menu (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(343, function()
  c(344, "key", "Menu")
end)
