-- seed 3044: 200 calls
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(174, function()
  on(182, "*", 1, function(m)
    c(183, "CreateObject", "<poppath id=\"o13\"/>", "main")
  end)
end)
