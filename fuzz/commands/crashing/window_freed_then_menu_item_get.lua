-- A window with a menu bar opened, taken out of the application and freed:
-- wx deletes the bar with the frame, and a Get of an item of it reads freed
-- memory once the frame is gone. When wx deletes the frame depends on the
-- main loop's idle passes: the Get is repeated later, and still the replay
-- fails in only some runs (about one of three; tools/fuzz_commands.sh
-- --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(128, function()
  c(129, "Set", "child", "Open", true)
  later(130, 200, function()
    c(131, "DoMethod", "app", "RemoveWindow", "child")
    c(132, "FreeObject", "child")
    later(133, 81, function()
      c(134, "Get", "m2i", "Selected")
    end)
    later(135, 400, function()
      c(136, "Get", "m2i", "Title")
    end)
    later(137, 1500, function()
      c(138, "Get", "m2i", "Title")
    end)
  end)
end)
