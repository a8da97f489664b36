-- A page view appended to the two-column group "cols", which it crowds:
-- GtkNotebook "size >= 0" criticals and "Negative content width ... (node
-- header, owner GtkNotebook)".
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  c(2, "CreateObject", "<pageview id=\"o4\"><vgroup id=\"o4i\" title=\"P\"><text>t</text></vgroup></pageview>", "main")
  c(3, "DoMethod", "cols", "Append", "o4")
end)
step(4, function()
  c(5, "Set", "dlg", "Open", true)
end)
