-- The demo application: examples/demo.xml as a real window.
--
--   ./run                       shows it; closing the window, the Quit
--                               button or Project/Quit ends the script
--   ./run examples/demo.lua 3   ends by itself after three seconds
--
-- Every notification the window sends is printed.
corvantis.require("velkara")

local here = (arg and arg[0] or ""):match("^(.*)/[^/]*$") or "."
local file = assert(io.open(here .. "/demo.xml", "r"))
local xml = file:read("*a")
file:close()

local quitters = {main = true, quitbutton = true, quit = true}

corvantis.handler("Velkara", function(msg)
  print(string.format("%-10s %-12s %-12s %s", msg.class, msg.id, msg.attribute,
                      tostring(msg.triggervalue)))
  if quitters[msg.id] then corvantis.quit(0) end
end)

zoad.CreateApp(xml)

local seconds = tonumber(arg and arg[1])
if seconds then
  corvantis.timer(math.floor(seconds * 1000), function() corvantis.quit(0) end)
end

local code = corvantis.wait()
zoad.FreeApp()
print("the demo ended with code " .. code)
