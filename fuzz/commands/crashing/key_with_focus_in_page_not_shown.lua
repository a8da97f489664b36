-- seed 464587097: 300 calls; needs wm
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(88, function()
  c(93, "Set", "right", "Hide", 1)
end)
step(99, function()
  c(105, "Set", "pv", "Active", 1)
end)
step(133, function()
  c(135, "key", "Ctrl+F3")
end)
