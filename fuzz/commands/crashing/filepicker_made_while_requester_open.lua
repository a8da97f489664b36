-- A file picker made while a requester is open (the definition made again by
-- a timer, after a refused CreateApp left no window open): the picker's
-- dialog hung under the requester, which deleted it when it closed, and the
-- picker deleted it again at the loop's end (seed 3011, shortened).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(67, function()
  c(69, "CreateApp", "")
end)
step(70, function()
  later(75, 235, function()
    c(77, "CreateApp", DEFINITION)
  end)
  c(80, "Request", "", "a\000b", "A|B|C", "nonsense")
end)
