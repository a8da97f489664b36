-- seed 723991013: 300 calls; needs wm
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(444, function()
end)
step(446, function()
  later(450, 23, function()
    c(452, "click", "name", 30, 4)
    c(454, "key", "Return")
  end)
  c(456, "Request", BIG, "", "|", "nonsense")
end)
step(458, function()
  c(464, "DoMethod", "cmb", "Open")
end)
