-- CreateObject from a CompareItems call that a sorted list of the definition
-- makes while CreateApp builds the application, into a scroll group not made
-- yet: the splitter was built with no parent window, and its group into a
-- window without a client area (seed 5003, shortened).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(291, function()
  on(303, "CompareItems", nil, function(m)
    c(306, "CreateObject", "<hsplitter id=\"o25\"><text>a</text><text>b</text></hsplitter>", "scg")
  end)
end)
step(388, function()
  c(394, "CreateApp", DEFINITION)
end)
