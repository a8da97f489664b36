-- The dialog "dlg" (made with "main" as its parent) opened, a right click on
-- its button opens the button's context menu, and a timer started by the
-- button's ContextMenu message takes "main" out of the application and
-- frees it: "main" takes "dlg" with it, and the popup loop never returns
-- ("hang: a nested loop never returned"). Written by hand after the shape
-- of seeds 1050336535, 733523771 and 870177354 (tools/fuzz_commands.sh
-- --shrink of the first two started from runs that passed); replay with
-- tools/fuzz_commands.sh --replay.
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(1, function()
  c(2, "Set", "dlg", "Open", true)
  on(3, "ContextMenu", nil, function(m)
    later(4, 150, function()
      c(5, "DoMethod", "app", "RemoveWindow", "main")
      c(6, "FreeObject", "main")
    end)
  end)
  later(7, 300, function()
    c(8, "menu", "dlgb", 700, 5, 5)
  end)
end)
