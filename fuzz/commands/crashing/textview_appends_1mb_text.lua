-- A text view's Append of a 1 MB text: the call does not return within minutes (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(13, function()
  c(15, "DoMethod", "tview", "Append", BIG)
end)
