-- An object made with a page view as its parent, then prepended to a group:
-- GTK puts the widget into a second parent (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(55, function()
  c(56, "CreateObject", "<vgroup id=\"o4\" frame=\"true\"><vgroup id=\"o4i\"><button>b</button></vgroup></vgroup>", "pv")
  c(57, "DoMethod", "pg1", "Prepend", "o4")
end)
