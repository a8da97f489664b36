-- seed 453279463: 300 calls
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(356, function()
  later(360, 604, function()
    c(361, "type", "/tmp", "top")
  end)
  c(365, "call", "pathrequest", "ünïcode", {})
end)
