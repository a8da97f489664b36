-- A dialog opened, a right click on its button opens the button's context
-- menu, and a timer frees the dialog while the menu is open: the popup loop
-- never returns (the calls of seed 8616, the click moved next to the
-- opening and the timer made later, so that the menu is open when it comes;
-- tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(3, function()
  c(6, "Set", "dlg", "Open", true)
  later(8, 150, function()
    c(9, "FreeDialog", "dlg")
  end)
  c(11, "menu", "dlgb", 737, 5, 5)
end)
