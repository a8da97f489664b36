-- A page view made for a page view and added as its page, an object made
-- for that inner page view, then appended to a group: the object was built
-- inside the outer page view (the inner one's parent), which GTK keeps as
-- its parent when it moves, and puts its widget into a second parent
-- (gtk_fixed_put). Seeds 877843531 and 906732294 (tools/fuzz_commands.sh
-- --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(1, function()
  c(2, "CreateObject", "<pageview id=\"o3\"><vgroup id=\"o3i\" frame=\"true\" title=\"P\"><text>t</text></vgroup></pageview>", "pv")
  c(3, "DoMethod", "pv", "Prepend", "o3")
  c(4, "CreateObject", "<text id=\"o8\">Text</text>", "o3")
  c(5, "DoMethod", "childg", "Append", "o8")
end)
