-- The main window taken out of the application and freed from a timer, a
-- click, then FreeApp: GTK complains of a menu bar cast to a window
-- (gtk_window_set_mnemonics_visible) as the detached menu bar goes; in the
-- sanitizer build (tools/fuzz_commands.sh --shrink of seed 237527050).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(231, function()
  later(239, 35, function()
    c(240, "DoMethod", "app", "RemoveWindow", "main")
    c(241, "FreeObject", "main")
  end)
end)
step(244, function()
  c(246, "click", "tb", 9, 21)
end)
step(312, function()
end)
step(320, function()
end)
step(334, function()
  c(339, "FreeApp")
end)
