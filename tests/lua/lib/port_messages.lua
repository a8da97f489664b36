-- Messages of the port exchange tests: each names its sender, its number
-- and its size, and its bytes (NULs among them) follow from those, so the
-- receiver can tell a whole message from a cut, mixed or repeated one.
local M = {}

local BLOCK = 4099
local blocks = {}
for b = 1, 16 do
  local bytes, x = {}, b * 7919
  for i = 1, BLOCK do
    x = (x * 1103515245 + 12345) % 2147483648
    bytes[i] = string.char(math.floor(x / 65536) % 256)
  end
  blocks[b] = table.concat(bytes)
end

M.MIN_SIZE = 32

-- The message number i of sender from, size bytes long (at least MIN_SIZE).
function M.make(from, i, size)
  local header = string.format("%s:%d:%d:", from, i, size)
  local block = blocks[i % 16 + 1]
  local start = i % BLOCK + 1
  local need = size - #header
  local body = string.rep(block, math.floor((start + need) / BLOCK) + 1):sub(start, start + need - 1)
  return header .. body
end

-- Checks a received message; returns its sender and number, or raises.
function M.check(data)
  local from, i, size = data:match("^([^:]+):(%d+):(%d+):")
  assert(from, "a message without its header arrived (" .. #data .. " bytes)")
  i, size = tonumber(i), tonumber(size)
  assert(#data == size, string.format("message %s:%d arrived with %d of its %d bytes", from, i, #data, size))
  assert(data == M.make(from, i, size), string.format("message %s:%d arrived changed", from, i))
  return from, i
end

-- Shell quoting of one word.
function M.quote(s)
  return "'" .. s:gsub("'", "'\\''") .. "'"
end

-- This process's id.
function M.pid()
  local f = assert(io.open("/proc/self/stat"))
  local pid = f:read("*n")
  f:close()
  return pid
end

-- One side of an exchange: opens port mine, sends count messages of random
-- sizes up to maxsize to port theirs once go() is called, and checks what
-- arrives from theirs. The loop ends (quit) once all were sent and all
-- arrived.
function M.side(name, mine, theirs, count, maxsize, seed, peername)
  local side = {received = 0, sent = 0}
  local seen = {}
  side.port = corvantis.openport(mine)
  -- One message per tick of a timer, so that what arrives meanwhile is
  -- taken between the sends.
  local function sendnext(timer)
    side.sent = side.sent + 1
    local size = math.random(M.MIN_SIZE, math.max(M.MIN_SIZE, maxsize))
    corvantis.send(theirs, M.make(name, side.sent, size))
    if side.sent == count then corvantis.stoptimer(timer) end
    if side.done() then corvantis.quit(0) end
  end
  function side.go()
    math.randomseed(seed)
    if count > 0 then corvantis.timer(1, sendnext, true) end
  end
  function side.take(data)
    local from, i = M.check(data)
    assert(from == peername, "a message from " .. from .. " arrived")
    assert(i >= 1 and i <= count, "message number " .. i .. " arrived")
    assert(not seen[i], "message " .. i .. " arrived twice")
    seen[i] = true
    side.received = side.received + 1
    if side.done() then corvantis.quit(0) end
  end
  function side.done() return side.sent == count and side.received == count end
  return side
end

return M
