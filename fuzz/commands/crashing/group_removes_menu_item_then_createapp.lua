-- A group's Remove of a menu item, then CreateApp (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(214, function()
  later(217, 50, function()
    c(219, "DoMethod", "scg", "Remove", "ctxsubitem")
  end)
end)
step(228, function()
  c(231, "Request", BIG, "a\000b", "|", "warning")
end)
step(259, function()
  c(263, "CreateApp", DEFINITION)
end)
