-- corvantis.fontrequest before the application has put a window on the
-- screen (answered by Escape): SEGV in the requester.
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
first(1, function()
  later(2, 500, function()
    c(3, "key", "Escape", "top")
  end)
  c(4, "call", "fontrequest", "Title", {})
end)
