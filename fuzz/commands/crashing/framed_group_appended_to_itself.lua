-- A framed group made for a page view, then appended to itself: the run
-- hangs (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(36, function()
  c(37, "CreateObject", "<vgroup id=\"o4\" frame=\"true\"><vgroup id=\"o4i\"><button>b</button></vgroup></vgroup>", "pv")
end)
step(71, function()
  c(73, "DoMethod", "o4", "Append", "o4")
end)
