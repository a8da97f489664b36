-- Seeded random sequences of commands over live applications: Set, Get,
-- DoMethod, Notify, HaveObject and detached objects, with odd values and
-- arguments, on the sweep fixtures; then definitions whose attribute values
-- are replaced in turn by odd ones. Every call may fail with the system's
-- message; none may crash, trip a wx assertion (the test program fails on
-- those), or leave a host block or a top-level window behind.
--
-- Run by tests/gui/random_calls.cpp, which sets ATTRS and METHODS (every
-- attribute and method name of the class tables, less the methods that
-- would wait for a user), ATTRS_OF and METHODS_OF (the same by class name)
-- and corvantis.idle().
corvantis.require("velkara")
local source = os.getenv("VELKARA_SOURCE") or "../.."
local dir = source .. "/tests/fixtures/sweep/"
corvantis.brush(1, 4, 4, 0xFF123456)
corvantis.brush(2, 3, 2, 0x80654321)
corvantis.icon(1, 4, 4, 0xFF00FF00)
corvantis.icon(2, 2, 2, 0x7F0000FF)
corvantis.handler("Velkara", function() return 0 end)

local function read(name)
  local f = assert(io.open(dir .. name, "rb"))
  local text = f:read("*a")
  f:close()
  return text
end
local function live() return corvantis.allocations().total end
local base, baseWindows = live(), corvantis.idle()
local function settle(what)
  for _ = 1, 3 do corvantis.pump() end
  local w = corvantis.idle()
  assert(live() == base, string.format("%s: %d blocks left", what, live() - base))
  assert(w == baseWindows, string.format("%s: %d windows left", what, w - baseWindows))
end

local values = {0, 1, -1, 2, 3, -2, -3, -5, 7, 100, 2147483647, -2147483648, 1e300, 0 / 0, "", "x",
                "Off", "On", "Active", "Head", "Tail", "Next", "Prev", "First", "Last", "#1",
                "\27A[1]x", string.rep("W", 5000), true, false}
local function pick(t) return t[math.random(#t)] end
-- RANDOM_TRACE=1 names every call on stderr before it is made.
local trace = os.getenv("RANDOM_TRACE")
local function call(f, name, ...)
  if trace then
    local parts = {}
    for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))):sub(1, 24) end
    io.stderr:write(name, " ", table.concat(parts, " "), "\n")
  end
  return pcall(f, ...)
end

local function sequence(fixture, seed, steps)
  math.randomseed(seed)
  local xml = read(fixture)
  assert(pcall(zoad.CreateApp, xml))
  local ids = {}
  for id in xml:gmatch('id="([^"]+)"') do ids[#ids + 1] = id end
  local made = 0
  for _ = 1, steps do
    local op, id = math.random(100), pick(ids)
    -- Mostly names the object's class takes, now and then any name.
    local okc, cls = pcall(zoad.Get, id, "Class")
    local attrs = okc and ATTRS_OF[cls] and math.random(5) > 1 and ATTRS_OF[cls] or ATTRS
    local methods = okc and METHODS_OF[cls] and #METHODS_OF[cls] > 0 and math.random(5) > 1
                    and METHODS_OF[cls] or METHODS
    if op <= 40 then
      call(zoad.Set, "Set", id, pick(attrs), pick(values))
    elseif op <= 55 then
      call(zoad.Get, "Get", id, pick(attrs))
    elseif op <= 85 then
      local m, args = pick(methods), {}
      for i = 1, math.random(0, 4) do args[i] = pick(values) end
      local new
      if m:find("Insert") then
        made = made + 1
        new = "n" .. made
        table.insert(args, 1, new)
      end
      if call(zoad.DoMethod, "DoMethod", id, m, unpack(args)) and new then ids[#ids + 1] = new end
    elseif op <= 92 then
      call(zoad.Notify, "Notify", id, pick(attrs), math.random(0, 1))
    elseif op <= 95 then
      pcall(zoad.HaveObject, id)
    elseif op <= 97 then
      corvantis.pump()
    else
      made = made + 1
      local new, kind = "d" .. made, math.random(3)
      local ok = false
      if kind == 1 then
        ok = pcall(zoad.CreateObject, '<button id="' .. new .. '">x</button>', id)
      elseif kind == 2 then
        ok = pcall(zoad.CreateDialog, '<dialog id="' .. new .. '"><vgroup><button>x</button></vgroup></dialog>', id)
      else
        pcall(zoad.FreeObject, id)
        pcall(zoad.FreeDialog, id)
      end
      if ok then ids[#ids + 1] = new end
    end
  end
  if trace then io.stderr:write("FreeApp\n") end
  zoad.FreeApp()
  settle(fixture .. " seed " .. seed)
end

local function odd_values(fixture, odd)
  local xml = read(fixture)
  local n = 0
  for s, e in xml:gmatch('="()[^"]*()"') do
    for _, v in ipairs(odd) do
      n = n + 1
      pcall(zoad.CreateApp, xml:sub(1, s - 1) .. v .. xml:sub(e))
      zoad.FreeApp()
    end
  end
  settle(fixture .. " with odd values")
  return n
end

local fixtures = {"everything.xml", "listview.xml", "treeview.xml", "toolbar.xml", "statusbar.xml",
                  "pickers.xml", "htmlview.xml"}
-- RANDOM_SEEDS=n moves every seed by n, to explore other sequences.
local shift = tonumber(os.getenv("RANDOM_SEEDS") or 0) or 0
for i, fixture in ipairs(fixtures) do
  for seed = 1, 3 do sequence(fixture, shift + i * 100 + seed, 3000) end
end
local odd = {"-1", "0", "2", "99999999", "-2147483648", "", "x", "#1", "Screen:200", "-1001", "1e30", "Tail"}
local definitions = 0
for _, fixture in ipairs({"small.xml", "treeview.xml", "listview.xml", "toolbar.xml", "statusbar.xml"}) do
  definitions = definitions + odd_values(fixture, odd)
end
print(#fixtures * 3 .. " sequences and " .. definitions .. " definitions left nothing behind")
