-- A list column given a width of 5, less than its header button needs:
-- GTK's "Negative content width" warning.
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  c(2, "Set", "lvn0", "Width", 5)
end)
