-- CreateObject into the main window from a CompareItems handler that
-- CreateApp calls while it builds that window: the rest of the window is
-- built into the wrong parent (wx sizer assertions) and CreateApp fails
-- (tools/fuzz_commands.sh --shrink of seed 553088900).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(122, function()
  on(123, "CompareItems", 1, function(m)
    c(127, "CreateObject", "<scrollbar id=\"o10\"/>", "main")
  end)
end)
step(164, function()
  c(167, "CreateApp", DEFINITION)
end)
