-- FreeApp from a timer while a requester is open (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(7, function()
  later(10, 488, function()
    c(12, "FreeApp")
  end)
end)
step(31, function()
  c(38, "Request", "Title", "a\000b", "OK", "information")
end)
