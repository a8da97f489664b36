-- A data-view tree, its context menu used and a node edited, taken out of
-- its group and freed from a timer: its model read the freed records of its
-- columns while the view dropped its rows (tools/fuzz_commands.sh --shrink
-- of seed 53634107).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(1, function()
  c(3, "CreateDialog", "<dialog id=\"d1\"><vgroup><button>d</button></vgroup></dialog>", "child")
end)
step(7, function()
  c(8, "menu", "tv", 531, 18, 19)
end)
step(66, function()
  c(75, "DoMethod", "d1", "ShowModal")
end)
step(89, function()
  c(96, "DoMethod", "n3", "Edit")
end)
step(136, function()
  c(140, "key", "Tab")
end)
step(142, function()
  later(145, 402, function()
    c(146, "DoMethod", "right", "Remove", "tv")
    c(147, "FreeObject", "tv")
  end)
end)
