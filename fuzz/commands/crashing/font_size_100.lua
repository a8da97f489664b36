-- A font size of 100 or more: GTK's "Theme parsing error".
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  c(2, "Set", "ok", "FontSize", 100)
end)
