-- Two programs that talk through message ports. This one opens a port,
-- starts its peer (a second corvantis running this same script with "peer")
-- and the two exchange pings and pongs; the window shows what arrives. The
-- program also puts an icon into the notification area, when the desktop
-- has one: a left click on it sends a ping, a right click shows the
-- application's context menu.
--
--   ./run examples/ports.lua      send pings with the button or the tray icon
--   ./run examples/ports.lua 3    pings by itself and ends after three seconds
local seconds = tonumber(arg[1])
corvantis.require("velkara")

-- ---------------------------------------------------------------- the peer
if arg[1] == "peer" then
  local mine, theirs = arg[2], arg[3]
  local port = corvantis.openport(mine)
  corvantis.onmessage(function(data)
    if data == "bye" then corvantis.quit(0) end
    local n = data:match("^ping (%d+)$")
    if n then corvantis.send(theirs, "pong " .. n) end
  end)
  corvantis.send(theirs, "hello from process " .. io.open("/proc/self/stat"):read("*n"))
  -- A peer whose partner went away ends by itself after a minute.
  corvantis.timer(60000, function() corvantis.quit(0) end)
  corvantis.wait()
  port:close()
  return
end

-- ---------------------------------------------------------------- this side
zoad.CreateApp([[
<application id="app" contextmenu="traymenu">
  <menu id="traymenu" title="Ports">
    <item id="menuping">Send a _ping</item>
    <item id="menuquit">_Quit</item>
  </menu>
  <window id="win" title="Message ports" left="10" top="10" width="360">
    <vgroup>
      <textview id="log" height="160">Starting the peer...</textview>
      <hgroup>
        <button id="ping">Send a _ping</button>
        <button id="quit">_Quit</button>
      </hgroup>
    </vgroup>
  </window>
</application>]])

local lines = {}
local function log(text)
  lines[#lines + 1] = text
  if #lines > 8 then table.remove(lines, 1) end
  zoad.Set("log", "Text", table.concat(lines, "\n"))
end

local self = io.open("/proc/self/stat"):read("*n")
local mine, theirs = "velkara-example-" .. self, "velkara-example-peer-" .. self
local port = corvantis.openport(mine)
corvantis.onmessage(function(data) log("arrived: " .. data) end)

-- The peer: the running host program (arg[-1]) with this script.
local function quote(s) return "'" .. s:gsub("'", "'\\''") .. "'" end
local peer = io.popen(table.concat({quote(arg[-1]), quote(arg[0]), "peer", theirs, mine}, " "), "r")

local pings = 0
local function ping()
  pings = pings + 1
  -- The peer's port exists once it has said hello.
  local ok, err = pcall(corvantis.send, theirs, "ping " .. pings)
  log(ok and ("sent: ping " .. pings) or ("not sent: " .. err:gsub("^.-:%d+: ", "")))
end

-- A tray icon: a blue square with a white dot.
local pixels = {}
for y = 0, 15 do
  for x = 0, 15 do
    local dot = (x - 7.5) ^ 2 + (y - 7.5) ^ 2 < 12
    pixels[#pixels + 1] = dot and 0xffffffff or 0xff2060c0
  end
end
corvantis.brush(1, 16, 16, pixels)
if pcall(corvantis.tray, 1, "Message ports: click to send a ping") then
  corvantis.ontray(ping)
else
  log("(no notification area for the tray icon)")
end

corvantis.handler("Velkara", function(msg)
  if msg.id == "ping" or msg.id == "menuping" then ping()
  elseif msg.id == "quit" or msg.id == "menuquit" then corvantis.quit(0) end
end)

if seconds then
  corvantis.timer(300, ping, true)
  corvantis.timer(seconds * 1000, function() corvantis.quit(0) end)
end
corvantis.wait()

-- Say goodbye, and wait for the peer to end.
pcall(corvantis.send, theirs, "bye")
peer:read("*a")
peer:close()
port:close()
corvantis.tray()
zoad.FreeApp()
