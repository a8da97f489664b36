-- Runs a script written by generate.lua in the stand-in host: the
-- application of definition.xml, then the script's steps, one per turn of
-- the main loop, inside corvantis.wait(); finally FreeApp. Every call is
-- written to stderr before it is made ("#12 Set "t" "Active" "n2""), so the
-- last line before a crash names the call that made it.
--
-- Commands of c(n, command, ...):
--   Set, Get, DoMethod, Notify, CreateObject, FreeObject, CreateDialog,
--   FreeDialog, CreateApp, FreeApp, Request, HaveObject   the zoad command
--   pump                      one pass of the plug-in's event delivery
--   menu id ms [dx dy]        right click on the widget (its context menu),
--                             Escape after ms milliseconds
--   click id [dx dy], dclick id [dx dy]
--                             left click, double click on the widget
--   key name [top]            a key press (an X key name, Ctrl+N, Alt+x) to
--                             the focus, or with "top" to the top-most
--                             window; after the Menu key, Escape 300 ms later
--   type text [top]           typed text (printable ASCII)
--   drag id dx dy id2 dx2 dy2 [button]
--                             a drag from one widget's spot to another's
--   close id                  the window manager closes the window of the
--                             widget (its close button)
--   focus id                  the keyboard focus to the window of the widget
--   call fn ...               corvantis.fn(...) (a requester counts as a
--                             loop the runner ends by Escape if it stays)
--   make name fn ...          the same, keeping the result under a name
--   use name method ...       name:method(...) on a kept result
--   peer                      starts a second host that sends each message
--                             its port "fuzzpeer-PID" gets back to the port
--                             "fuzzmain-PID" (when open), until "bye" or 30 s
-- Host messages reach the handlers of on() as attributes "display" (the
-- event), "message" (data) and "tray". first(n, function() ... end) runs
-- before the application is made (no window has been on the screen yet).
-- Calls numbered above FUZZ_UPTO (a global or the environment variable) are
-- left out, which replays a prefix of the script.
local M = {}

-- How long the end of the loop may take once the script has made its last
-- call.
M.HANG_SECONDS = 30

local upto = tonumber(FUZZ_UPTO or os.getenv("FUZZ_UPTO") or "") or math.huge
local xinput = os.getenv("FUZZ_XINPUT")
if xinput and xinput ~= "" then
  local f = io.open(xinput, "rb")
  if f then f:close() else xinput = nil end
else
  xinput = nil
end
local quiet = os.getenv("FUZZ_QUIET") == "1"
local messages = os.getenv("FUZZ_MESSAGES") == "1"

local BIG = string.rep("W", 1048576)
local BIGUTF = string.rep("\226\130\172", 349525) .. "\226"  -- cut inside a character

local function show(v)
  local t = type(v)
  if t == "string" then
    if v == BIG then return "BIG" end
    if v == BIGUTF then return "BIGUTF" end
    if #v > 60 then return string.format("%q..(%d bytes)", v:sub(1, 40), #v):gsub("\n", "n") end
    return (string.format("%q", v):gsub("\n", "n"))
  elseif t == "number" then
    if v ~= v then return "0/0" end
    return tostring(v)
  elseif t == "table" then
    local parts = {}
    for k, x in pairs(v) do parts[#parts + 1] = tostring(k) .. "=" .. show(x) end
    return "{" .. table.concat(parts, ",") .. "}"
  end
  return tostring(v)
end

local function log(line)
  if not quiet then io.stderr:write(line, "\n") end
end

-- Calls that may run a loop of their own (a requester, a modal dialog, a
-- help viewer, a file requester), innermost last, with their start times.
local running = {}
local menus = 0  -- context menus asked for and not yet closed

local function input(...)
  if not xinput then return end
  local parts = {xinput}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  os.execute(table.concat(parts, " ") .. " >/dev/null 2>&1")
end

-- Where a widget is on the screen: its window's place plus its own, moved
-- by dx, dy into it (kept inside the widget).
local windowOf = {dlgb = "dlg", dlgg = "dlg", childb = "child", childg = "child", childt = "child"}
local function where(id, dx, dy)
  local function get(o, a)
    local ok, v = pcall(zoad.Get, o, a)
    return ok and tonumber(v) or 0
  end
  local window = windowOf[id] or "main"
  local w, h = math.max(1, get(id, "Width")), math.max(1, get(id, "Height"))
  local x = get(window, "Left") + get(id, "Left") + math.min(w - 1, tonumber(dx) or 10)
  local y = get(window, "Top") + get(id, "Top") + math.min(h - 1, tonumber(dy) or 10)
  return x, y
end

local special = {}
function special.pump() corvantis.pump() end
function special.menu(id, ms, dx, dy)
  local x, y = where(id, dx, dy)
  menus = menus + 1
  corvantis.timer(tonumber(ms) or 300, function()
    menus = menus - 1
    input("escape")
  end)
  input("click", x, y, 3)
end
function special.click(id, dx, dy)
  local x, y = where(id, dx, dy)
  input("click", x, y, 1)
end
function special.dclick(id, dx, dy)
  local x, y = where(id, dx, dy)
  input("click", x, y, 1)
  input("click", x, y, 1)
end
function special.key(name, top)
  if top then input("focus") end
  -- The Menu key opens the focused widget's context menu: Escape closes it.
  if name == "Menu" then
    menus = menus + 1
    corvantis.timer(300, function()
      menus = menus - 1
      input("escape")
    end)
  end
  input("key", name)
end

-- Where the window of a widget is: its window's place (main, child, dlg).
local function windowSpot(id)
  local window = windowOf[id] or (id == "child" or id == "dlg") and id or "main"
  local function get(a)
    local ok, v = pcall(zoad.Get, window, a)
    return ok and tonumber(v) or 0
  end
  return get("Left") + 20, get("Top") + 10
end

function special.type(text, top)
  if top then input("focus") end
  input("type", "'" .. tostring(text):gsub("[^%w %.,;:!?=+*/_-]", "") .. "'")
end
function special.drag(id, dx, dy, id2, dx2, dy2, button)
  local x1, y1 = where(id, dx, dy)
  local x2, y2 = where(id2, dx2, dy2)
  input("drag", x1, y1, x2, y2, button or 1)
end
function special.at(x, y, button)
  input("click", x, y, button or 1)
end
-- The next COUNT messages with the attribute get answers at random (from a
-- generator of the seed): an inconsistent comparator, an edit allowed or
-- refused at random.
local answering = {}
function special.answers(attribute, seed, count)
  local s = (tonumber(seed) or 1) % 2147483647
  if s <= 0 then s = 1 end
  answering[attribute] = {left = tonumber(count) or 10, next = function()
    s = (s * 16807) % 2147483647
    return s
  end}
end
-- The keyboard focus to the window of a widget (as a click on its frame
-- gives it).
function special.focus(id)
  local x, y = where(id, 1, 1)
  input("focus", x, y)
end
function special.close(id)
  local x, y = windowSpot(id)
  input("close", x, y)
end

-- Results kept by make, by name.
local kept = {}
local requesters = {message = true, filerequest = true, pathrequest = true, stringrequest = true,
                    listrequest = true, fontrequest = true, colorrequest = true}
local function result(results)
  if not quiet and not results[1] then log("   -> " .. show(results[2])) end
  return results[2]
end
-- "PEER" and "MAIN" in the arguments stand for the names of the ports.
-- "KEPT:name" a result kept by make.
local function resolve(...)
  local args = {...}
  for i = 1, select("#", ...) do
    if args[i] == "PEER" then args[i] = M.peerName elseif args[i] == "MAIN" then args[i] = M.mainName end
    if type(args[i]) == "string" and args[i]:sub(1, 5) == "KEPT:" then args[i] = kept[args[i]:sub(6)] end
  end
  return args
end
local function hostCall(fn, ...)
  local args = resolve(...)
  local f = corvantis[fn]
  if not f then return false, "no corvantis." .. tostring(fn) end
  if requesters[fn] then running[#running + 1] = {start = os.time()} end
  local results = {pcall(f, unpack(args, 1, select("#", ...)))}
  if requesters[fn] then running[#running] = nil end
  return unpack(results)
end
function special.call(fn, ...)
  result({hostCall(fn, ...)})
end
function special.make(name, fn, ...)
  local results = {hostCall(fn, ...)}
  if results[1] then kept[name] = results[2] end
  result(results)
end
function special.use(name, method, ...)
  local o = kept[name]
  if o == nil then return end
  local count = select("#", ...)
  local args = resolve(...)
  result({pcall(function() return o[method](o, unpack(args, 1, count)) end)})
end

-- The second host of message port exchanges.
local peerScript = [[
local main, me = ...
os.remove(arg[0])
corvantis.require("velkara")
local port = corvantis.openport(me)
local done = false
corvantis.onmessage(function(data)
  if data == "bye" then done = true; corvantis.quit(0); return end
  pcall(corvantis.send, main, data)
end)
corvantis.timer(30000, function() corvantis.quit(0) end)
pcall(corvantis.send, main, "ready")
corvantis.wait()
port:close()
]]
local peerPid
local pid = 0
do
  local f = io.open("/proc/self/stat", "rb")
  if f then pid = f:read("*n") or 0; f:close() end
end
M.peerName = "fuzzpeer-" .. pid
M.mainName = M.peerName:gsub("peer", "main")
function special.peer()
  if peerPid or not arg or not arg[-1] then return end
  local path = os.tmpname()
  local f = io.open(path, "wb")
  f:write(peerScript)
  f:close()
  -- Its output goes into this run's log, each line marked.
  os.execute("sh -c 'echo $$ >" .. path .. ".pid; exec " .. arg[-1] .. " " .. path .. " " .. M.mainName .. " " ..
             M.peerName .. "' 2>&1 | sed -u 's/^/peer: /' >&2 &")
  for _ = 1, 50 do
    f = io.open(path .. ".pid", "rb")
    peerPid = f and f:read("*n")
    if f then f:close() end
    if peerPid then break end
    os.execute("sleep 0.02")
  end
  os.remove(path .. ".pid")
  peerPid = peerPid or -1
end

-- Asks the second host to end and waits for it (15 s at most, then it is
-- killed), so that nothing of it outlives the run.
local function stopPeer()
  if not peerPid or peerPid <= 0 then return end
  for _ = 1, 150 do
    if os.execute("kill -0 " .. peerPid .. " 2>/dev/null") ~= 0 then return end
    pcall(corvantis.send, M.peerName, "bye")
    corvantis.pump()
    os.execute("sleep 0.1")
  end
  log("peer: did not end: killed")
  os.execute("kill -9 " .. peerPid .. " 2>/dev/null")
end

local steps, handlers, firsts = {}, {}, {}
M.calls = 0

local function c(n, command, ...)
  if n > upto then return end
  M.calls = M.calls + 1
  local count = select("#", ...)
  local args = {...}
  local parts = {}
  for i = 1, count do parts[i] = show(args[i]) end
  log("#" .. n .. " " .. command .. " " .. table.concat(parts, " "))
  local f = special[command]
  if f then return f(...) end
  f = zoad[command]
  if not f then return end
  -- A modal dialog is ended by its EndModal, anything else by Escape.
  local modal = command == "DoMethod" and type(args[2]) == "string" and args[2]:lower() == "showmodal"
  running[#running + 1] = {start = os.time(), dialog = modal and args[1] or nil}
  local results = {pcall(f, unpack(args, 1, count))}
  running[#running] = nil
  if not quiet and not results[1] then log("   -> " .. show(results[2])) end
end

local function step(n, fn)
  if n > upto then return end
  steps[#steps + 1] = fn
end

local pending = 0  -- timers of the script not yet due

local function later(n, ms, fn)
  if n > upto then return end
  pending = pending + 1
  corvantis.timer(ms, function()
    pending = pending - 1
    log("(timer " .. n .. ")")
    local ok, err = pcall(fn)
    if not ok then log("   timer " .. n .. " failed: " .. tostring(err)) end
  end)
end

local function first(n, fn)
  if n > upto then return end
  firsts[#firsts + 1] = fn
end

local function on(n, attribute, answer, fn)
  if n > upto then return end
  handlers[#handlers + 1] = {n = n, attribute = attribute, answer = answer, fn = fn}
end

-- The answer of a synchronous call when the script's handler gives none.
local function defaultAnswer(msg)
  if msg.attribute == "CompareItems" then
    local a, b = tostring(msg.entry1), tostring(msg.entry2)
    return a < b and -1 or (a > b and 1 or 0)
  end
  return 1
end

local randomAnswers = {-1, 0, 1, 2, -2, 1000000, -2147483648}
local function handler(msg)
  if messages then log("(message " .. tostring(msg.id) .. " " .. tostring(msg.attribute) .. ")") end
  local a = answering[msg.attribute]
  if a and a.left > 0 then
    a.left = a.left - 1
    return randomAnswers[a.next() % #randomAnswers + 1]
  end
  for i, h in ipairs(handlers) do
    if h.attribute == "*" or h.attribute == msg.attribute then
      table.remove(handlers, i)
      log("(handler " .. h.n .. ": " .. tostring(msg.id) .. " " .. tostring(msg.attribute) .. ")")
      local ok, err = pcall(h.fn, msg)
      if not ok then log("   handler " .. h.n .. " failed: " .. tostring(err)) end
      if h.answer ~= nil then return h.answer end
      return defaultAnswer(msg)
    end
  end
  return defaultAnswer(msg)
end

-- Runs a script (a chunk made from generate.lua's text).
function M.run(chunk, definition)
  corvantis.passerrors(true)
  corvantis.brush(1, 4, 4, 0xFF123456)
  corvantis.brush(2, 3, 2, 0x80654321)
  corvantis.icon(1, 4, 4, 0xFF00FF00)
  corvantis.require("velkara")
  corvantis.handler("Velkara", handler)
  -- The host services' messages go to the script's handlers too.
  corvantis.ondisplay(function(event)
    handler({attribute = "display", id = event.name, event = event})
  end)
  corvantis.onmessage(function(data)
    handler({attribute = "message", id = #data, data = data})
  end)
  corvantis.ontray(function() handler({attribute = "tray", id = "tray"}) end)
  -- The picture of the definition's <corvantis display="1"/>.
  kept.h1 = corvantis.hostdisplay(1, 64, 48)
  kept.h1:fill(0, 0, 64, 48, 0x336699)
  kept.mainport = corvantis.openport(M.mainName)
  chunk(c, step, later, on, BIG, BIGUTF, definition, first)
  if #firsts > 0 then
    -- Ends a requester of the first calls that stays open, as below.
    local early = corvantis.timer(400, function()
      local call = running[#running]
      if call and os.time() - call.start >= 2 then input("escape") end
    end, true)
    for _, fn in ipairs(firsts) do
      local okFirst, errFirst = pcall(fn)
      if not okFirst then log("   first failed: " .. tostring(errFirst)) end
    end
    corvantis.stoptimer(early)
  end
  log("#0 CreateApp DEFINITION")
  local ok, err = pcall(zoad.CreateApp, definition)
  assert(ok, "the definition was refused: " .. tostring(err))
  local next, idle = 1, 0
  local waiting, watch = true, nil
  corvantis.timer(5, function(handle)
    if next <= #steps then
      local fn = steps[next]
      next = next + 1
      local okStep, errStep = pcall(fn)
      if not okStep then log("   step failed: " .. tostring(errStep)) end
      return
    end
    -- The end: a few quiet turns, then out of the loop once nothing the
    -- script opened is still running and its timers are due (or after
    -- about two seconds more: a timer's loop may have ended).
    idle = idle + 1
    if idle > 20 and #running == 0 and menus == 0 and (pending == 0 or idle > 400) then
      corvantis.stoptimer(handle)
      -- The loop ends once every loop nested in it has returned. One that
      -- is still open after Escapes and HANG_SECONDS never returns: the
      -- run ends here with the reason, which tools/fuzz_commands.sh reports
      -- (its own time limit takes the hangs in which no timer runs).
      local since = os.time()
      watch = corvantis.timer(1000, function()
        if not waiting then return end
        if os.time() - since < M.HANG_SECONDS then
          input("escape")
          return
        end
        log("hang: the loop did not end after the last call: a nested loop never returned")
        os.exit(4)
      end, true)
      corvantis.quit(0)
    end
  end, true)
  -- Ends what a loop of the script's left waiting for a user: a requester,
  -- a modal dialog, a file requester, a menu that stayed open.
  corvantis.timer(400, function()
    local call = running[#running]
    if not call or os.time() - call.start < 2 then return end
    log("(still waiting: ending it)")
    if not call.dialog or not pcall(zoad.DoMethod, call.dialog, "EndModal", 0) then input("escape") end
  end, true)
  corvantis.wait()
  waiting = false
  if watch then corvantis.stoptimer(watch) end
  stopPeer()
  log("#end FreeApp")
  zoad.FreeApp()
  for _ = 1, 3 do corvantis.pump() end
  return M.calls
end

return M
