-- A radio group given a font size of 40: "height >= 0" criticals.
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  c(2, "Set", "rd", "FontSize", 40)
end)
