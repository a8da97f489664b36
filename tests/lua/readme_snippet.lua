-- The script in README.md (its first ```lua block) runs as it stands: it
-- must raise no error and leave nothing behind. Its corvantis.wait() is
-- ended by a timer, as a user would end it by closing the window.
local source = os.getenv("VELKARA_SOURCE") or "../.."
local file = assert(io.open(source .. "/README.md", "r"))
local readme = file:read("*a")
file:close()
local snippet = readme:match("\n```lua\n(.-)\n```")
assert(snippet, "README.md has no ```lua block")

local wait = corvantis.wait
local waited = 0
corvantis.wait = function()
  waited = waited + 1
  corvantis.timer(200, function() corvantis.quit(0) end)
  return wait()
end
local printed = {}
local print0 = print
print = function(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  printed[#printed + 1] = table.concat(parts, "\t")
  print0(...)
end
assert(loadstring(snippet, "=README.md"))()
print = print0
local sawLevel = false
for _, line in ipairs(printed) do sawLevel = sawLevel or line == "30" end
assert(sawLevel, "the snippet reads the slider's level back")
assert(waited == 1, "the snippet runs the event loop once")
assert(zoad.HaveObject("name") == 0, "the snippet frees its application")
