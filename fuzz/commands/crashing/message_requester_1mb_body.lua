-- corvantis.message with a body of 1 MB: the dialog is wider or taller than
-- an X window can be (Gdk "Native Windows wider or taller than 32767").
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  later(2, 800, function()
    c(3, "key", "Escape", "top")
  end)
  c(4, "call", "message", "Title", BIG, {})
end)
