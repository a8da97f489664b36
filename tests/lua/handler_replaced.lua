-- A notification goes to the handler installed when it is delivered: a
-- handler replaced, given other user data, removed and installed again
-- between two notifications gets exactly the messages of its own time, each
-- with its "action" and "userdata".
corvantis.require("velkara")
local wait = dofile("lib/waitfor.lua")

zoad.CreateApp([[<application><window id="w" open="true"><vgroup>
  <slider id="s" min="0" max="100" level="0"/>
</vgroup></window></application>]])
zoad.Notify("s", "Level", 1)

local got = {}
local function taker(name)
  return function(m)
    got[#got + 1] = string.format("%s %s %s %s", name, tostring(m.action), tostring(m.userdata),
                                  tostring(m.triggervalue))
  end
end

-- Each step installs a handler (or none) and moves the slider; a Set
-- notifies like a move by the user.
local steps = {
  {taker("a"), nil, "a Velkara nil 1"},
  {taker("b"), "ud1", "b Velkara ud1 2"},
  {taker("b"), "ud2", "b Velkara ud2 3"},
  {nil, nil, nil},
  {taker("c"), nil, "c Velkara nil 5"},
}
wait.run(function()
  for i, step in ipairs(steps) do
    if step[1] then corvantis.handler("Velkara", step[1], step[2]) else corvantis.handler("Velkara", nil) end
    local before = #got
    zoad.Set("s", "Level", i)
    -- A posted call runs after every event queued before it.
    wait.delivered()
    if step[3] then
      assert(#got == before + 1, "step " .. i .. ": " .. (#got - before) .. " messages")
      assert(got[#got] == step[3], "step " .. i .. ": " .. got[#got])
    else
      assert(#got == before, "step " .. i .. ": a message with no handler installed: " .. tostring(got[#got]))
    end
  end
end)
zoad.FreeApp()
