-- A check box given a font size of 48: GtkCheckButton "size >= 0"
-- criticals.
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  c(2, "Set", "cb", "FontSize", 48)
end)
