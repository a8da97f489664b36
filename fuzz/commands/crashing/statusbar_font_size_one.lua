-- The status bar given a font size of 1 (or true): "..." has no width in
-- that font, and wx asserts at every paint of the bar when it cuts a field's
-- text with it (wx assertion replacementWidthPx > 0 in
-- DoEllipsizeSingleLine). Seeds 1002062873, 974114903 and 470792352
-- (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(1, function()
  c(2, "Set", "st", "FontSize", 1)
end)
step(3, function()
  c(4, "DoMethod", "st", "Redraw")
end)
