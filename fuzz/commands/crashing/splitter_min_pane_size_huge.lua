-- seed 501679780: 300 calls
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(130, function()
  c(131, "Set", "hspl", "MinPaneSize", 1.0000000000000001e+300)
end)
