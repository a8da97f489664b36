-- The class, attribute and id of a notification's message stay right over
-- many messages of the same record, across applications made and freed one
-- after another (each with other ids), and the VM keeps no string of a freed
-- application's messages.
corvantis.require("velkara")
local W = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")

-- The strings the registry holds under reference numbers.
local function kept_strings()
  local n = 0
  for k, v in pairs(debug.getregistry()) do
    if type(k) == "number" and type(v) == "string" then n = n + 1 end
  end
  return n
end

local got = {}
corvantis.handler("Velkara", function(m)
  got[#got + 1] = string.format("%s %s %s %s", m.class, m.attribute, m.id, tostring(m.triggervalue))
end)

-- (The host keeps the handler's name from the first message on: the count
-- after the first application is the one to keep.)
local after_first
for round = 1, 3 do
  local a, b = "level" .. round, "box" .. round
  zoad.CreateApp(string.format([[<application><window id="w%d" open="true"><vgroup>
    <slider id="%s" min="0" max="100" level="0"/>
    <checkbox id="%s">C</checkbox>
  </vgroup></window></application>]], round, a, b))
  zoad.Notify(a, "Level", 1)
  zoad.Notify(b, "Selected", 1)
  -- The trigger value is read when the message is made: each change is
  -- delivered before the next.
  local steps = {}
  for i = 1, 4 do
    steps[#steps + 1] = {a, "Level", i * round, string.format("Slider Level %s %d", a, i * round)}
    steps[#steps + 1] = {b, "Selected", i % 2, string.format("Checkbox Selected %s %d", b, i % 2)}
  end
  for i, s in ipairs(steps) do
    zoad.Set(s[1], s[2], s[3])
    W.pump(function() return #got >= i end, "round " .. round .. ", message " .. i)
    assert(got[i] == s[4], "round " .. round .. ", message " .. i .. ": " .. tostring(got[i]))
  end
  assert(#got == #steps, "round " .. round .. ": " .. #got .. " messages")
  got = {}
  zoad.FreeApp()
  collectgarbage()
  -- Every string kept for the messages went with the application.
  after_first = after_first or kept_strings()
  assert(kept_strings() == after_first, "round " .. round .. ": " .. kept_strings() - after_first .. " strings more")
end
