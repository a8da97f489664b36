-- seed 31788756: 300 calls; needs tray
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(15, function()
  later(16, 0, function()
    on(18, "CompareItems", -1, function(m)
      c(21, "DoMethod", m.id, "Jump", "Bottom")
    end)
    c(23, "DoMethod", "lvd", "Insert", "Sorted", "n1", "n2")
  end)
end)
