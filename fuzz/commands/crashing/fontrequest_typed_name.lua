-- corvantis.fontrequest answered by typing "-1.5" into its name field and
-- Return: Pango's "pango_font_description_get_family: assertion 'desc !=
-- NULL'".
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  later(2, 800, function()
    c(3, "type", "-1.5", "top")
    c(4, "key", "Return", "top")
  end)
  c(5, "call", "fontrequest", "Title", {})
end)
