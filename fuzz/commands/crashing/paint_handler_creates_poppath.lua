-- A path picker made by CreateObject from inside a Paint call of the full
-- definition: the picker's dialog hung under the child window, open then,
-- which the main window's destruction deleted (with the dialog) before the
-- picker (seed 3044 of an earlier generator, shortened).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(174, function()
  on(182, "*", 1, function(m)
    c(183, "CreateObject", "<poppath id=\"o13\"/>", "main")
  end)
end)
