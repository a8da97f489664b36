-- A timer due at once, then a text entry's Paste: the timer runs inside the
-- Paste's wait for the clipboard and opens a requester there. wx holds back
-- the user's input until the wait returns, so Escape never reaches the
-- requester and the run hangs (tools/fuzz_commands.sh's own time limit: no
-- nested loop report). Written by hand after the shape of seed 915975760
-- (a Paste at call 261, a Request from a timer at 279); replay with
-- tools/fuzz_commands.sh --replay.
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(1, function()
  later(2, 0, function()
    c(3, "Request", "Title", "Body", "OK")
  end)
  c(4, "DoMethod", "name", "Paste")
end)
