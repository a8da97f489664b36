-- corvantis.listrequest (and zoad.Request with labels of its own, the same
-- dialog), answered by Return: GtkScrollbar "size >= 0" criticals.
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  later(2, 500, function()
    c(3, "key", "Return", "top")
  end)
  c(4, "call", "listrequest", "Title", "Body", {[1] = "one", [2] = "two"}, {})
end)
