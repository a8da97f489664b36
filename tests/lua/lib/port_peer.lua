-- The other program of tests/lua/port_exchange.lua (started by it):
--   corvantis port_peer.lua messages.lua mine theirs count maxsize seed seconds
-- Opens port mine, says "hello" to port theirs, then both send count
-- messages; prints "received N" once every message of the other side has
-- arrived whole and once and all its own were sent.
local messages = dofile(arg[1])
local mine, theirs = arg[2], arg[3]
local count, maxsize, seed, seconds = tonumber(arg[4]), tonumber(arg[5]), tonumber(arg[6]), tonumber(arg[7])

corvantis.require("velkara")
local side = messages.side("b", mine, theirs, count, maxsize, seed, "a")
corvantis.onmessage(function(data)
  side.take(data)
end)
corvantis.send(theirs, "hello")
side.go()
corvantis.timer(seconds * 1000, function() error("the exchange did not end in " .. seconds .. " s") end)
if count > 0 then assert(corvantis.wait() == 0) end
side.port:close()
print("received " .. side.received)
