-- CreateApp from a timer while a requester is open (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(1, function()
  later(6, 227, function()
    c(9, "CreateApp", DEFINITION)
  end)
  c(10, "Request", BIG, "Body", "OK|Cancel", "nonsense")
end)
