-- A requester open (zoad.Request with labels: wx's choice dialog) when a
-- timer sets the application's Sleep: the dialog became insensitive with
-- every other window, took no Escape, and its loop never returned.
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(181, function()
  later(166, 50, function()
    c(168, "Set", "app", "Sleep", 1)
  end)
  c(183, "Request", "t", "", "|")
end)
