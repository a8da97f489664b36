-- Message ports from a script: open, send (bytes with NULs), receive through
-- onmessage, close; and the errors: a refused name, a name in use, an
-- unknown or closed port, bad arguments. None leaves anything behind.
local errors = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/errors.lua")
local messages = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/port_messages.lua")
local fails = errors.fails

-- Before a GUI plug-in runs there is nothing to serve the ports.
fails("require a GUI plug-in first", corvantis.openport, "early")
fails("require a GUI plug-in first", corvantis.send, "early", "x")

corvantis.require("velkara")
local before = corvantis.allocations().total
local name = "velkara-ports-" .. messages.pid()

-- The checks run in a coroutine that a timer resumes inside the loop,
-- which is where messages arrive; settle() lets the loop run a while.
local received = {}
corvantis.onmessage(function(data) received[#received + 1] = data end)
local function settle()
  for _ = 1, 20 do coroutine.yield() end
end
-- Lets the loop run until done() holds, a minute at most.
local function waitUntil(done, what)
  local start = os.time()
  while not done() do
    assert(os.time() - start < 60, what .. ": not within 60 s")
    coroutine.yield()
  end
end

local failing
local steps = coroutine.wrap(function()
local port = corvantis.openport(name)
assert(port:isopen() and port:name() == name)
assert(tostring(port):find(name, 1, true))

-- A second port of the same name is refused.
fails('message port "' .. name .. '" cannot be opened', corvantis.openport, name)

-- Names the plug-in refuses: empty, with a slash or a space, "..", too long.
for _, bad in ipairs({"", "a/b", "bad name", "x..y", string.rep("n", 300), "caf\195\169"}) do
  fails("cannot be opened", corvantis.openport, bad)
  fails("took the message", corvantis.send, bad, "x")
end
-- The longest name, and one character more.
local long = corvantis.openport(string.rep("n", 80))
long:close()
fails("cannot be opened", corvantis.openport, string.rep("n", 81))
-- A message longer than 16 MiB is refused.
fails("took the message", corvantis.send, name, string.rep("x", 16 * 1024 * 1024 + 1))
-- A NUL inside a name never reaches the plug-in.
fails("must not hold a NUL byte", corvantis.openport, name .. "\0tail")
fails("must not hold a NUL byte", corvantis.send, name .. "\0tail", "x")
fails("bad argument #1", corvantis.openport)
fails("bad argument #1", corvantis.openport, {})
fails("bad argument #2", corvantis.send, name)
fails("at least one byte", corvantis.send, name, "")
fails("bad argument #1", corvantis.onmessage, 42)

-- A message is bytes: NULs and every byte value arrive as sent.
local all = {}
for b = 0, 255 do all[#all + 1] = string.char(b) end
local sent = {"hello\0world", table.concat(all), string.rep("\0", 3), messages.make("a", 7, 200000)}
for _, m in ipairs(sent) do assert(corvantis.send(name, m) == true) end
waitUntil(function() return #received >= #sent end, #received .. " messages arrived")
settle()
assert(#received == #sent, #received .. " messages arrived")
-- (Each message comes on a connection of its own: the order is not kept.)
local function sorted(t)
  local copy = {unpack(t)}
  table.sort(copy)
  return copy
end
local got, want = sorted(received), sorted(sent)
for i = 1, #want do assert(got[i] == want[i], "a message changed") end

-- Without a function, messages are dropped.
corvantis.onmessage(nil)
corvantis.send(name, "nobody listens")
settle()
assert(#received == #sent)
corvantis.onmessage(function(data) received[#received + 1] = data end)

-- An unknown port, and a closed one.
fails('no message port "' .. name .. '-none" took the message', corvantis.send, name .. "-none", "x")
port:close()
assert(not port:isopen())
fails('no message port "' .. name .. '" took the message', corvantis.send, name, "x")
fails("is closed already", port.close, port)
fails("bad argument #1", port.close, {})

-- The name is free again; a port the script drops is closed when collected.
local again = corvantis.openport(name)
again = nil
collectgarbage()
collectgarbage()
fails("took the message", corvantis.send, name, "x")
local last = corvantis.openport(name)
assert(corvantis.send(name, "last"))
waitUntil(function() return received[#received] == "last" end, "the last message")
last:close()

-- A function that fails raises its error where the loop runs.
corvantis.onmessage(function(data) error("refused " .. data) end)
failing = corvantis.openport(name)
corvantis.send(name, "this")
for _ = 1, 1000 do coroutine.yield() end
error("the failing function was not called")
end)

corvantis.timer(10, function() steps() end, true)
local ok, err = pcall(corvantis.wait)
assert(not ok and err:find("refused this", 1, true), tostring(err))
failing:close()

-- A port left open when the script ends is closed with the plug-in.
corvantis.openport(name .. "-left")
assert(corvantis.allocations().total == before, "ports left allocations behind")
