-- corvantis.filerequest with a file name that holds a folder ("x/y"): wx
-- assertion in wxFileName::Assign.
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  later(2, 800, function()
    c(3, "key", "Escape", "top")
  end)
  c(4, "call", "filerequest", "Title", {["directory"] = ".", ["file"] = "x/y", ["save"] = true})
end)
