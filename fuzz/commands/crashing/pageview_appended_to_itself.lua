-- A page view made for another page view, then appended to itself: the run
-- hangs (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(14, function()
  c(15, "CreateObject", "<pageview id=\"o2\"><vgroup id=\"o2i\" frame=\"true\" title=\"P\"><text>t</text></vgroup></pageview>", "pv")
end)
step(58, function()
  c(59, "DoMethod", "o2", "InitChange")
  c(60, "DoMethod", "o2", "Append", "o2")
end)
