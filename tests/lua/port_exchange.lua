-- Two corvantis processes exchange messages of random sizes both ways
-- through message ports, and every message arrives whole and once.
-- VELKARA_PORT_MESSAGES (default 1000) and VELKARA_PORT_MAXSIZE (default
-- 1 MiB) set how many and how large.
local source = (os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/"
local messages = dofile(source .. "port_messages.lua")
local count = tonumber(os.getenv("VELKARA_PORT_MESSAGES") or "1000")
local maxsize = tonumber(os.getenv("VELKARA_PORT_MAXSIZE") or tostring(1024 * 1024))
local seconds = 240

corvantis.require("velkara")
local before = corvantis.allocations().total
local pid = messages.pid()
local mine, theirs = "velkara-test-a" .. pid, "velkara-test-b" .. pid
local side = messages.side("a", mine, theirs, count, maxsize, pid, "b")
local started = false
corvantis.onmessage(function(data)
  if data == "hello" then
    assert(not started, "the peer said hello twice")
    started = true
    side.go()
    return
  end
  side.take(data)
end)

-- The peer: the same host program running the peer script.
-- A cross build's tests run their programs through the emulator.
local emulator = os.getenv("VELKARA_EMULATOR") or ""
local command = emulator .. " " .. table.concat({
  messages.quote(arg[-1]), messages.quote(source .. "port_peer.lua"), messages.quote(source .. "port_messages.lua"),
  theirs, mine, count, maxsize, pid + 1, seconds}, " ")
local peer = assert(io.popen(command, "r"))
corvantis.timer(seconds * 1000, function() error("the exchange did not end in " .. seconds .. " s") end)
local start = os.time()
assert(corvantis.wait() == 0)
local said = peer:read("*a")
peer:close()
assert(started, "the peer never said hello")
assert(said == "received " .. count .. "\n", "the peer said: " .. said)
assert(side.received == count and side.sent == count)
side.port:close()
assert(corvantis.allocations().total == before, "the exchange left allocations behind")
io.stderr:write(string.format("%d messages each way in %d s\n", count, os.time() - start))
