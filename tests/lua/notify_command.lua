-- zoad.Notify in the stand-in host: its errors, switching a notification
-- on and off, a window's SizeChange reaching the handler with its fields,
-- and the memory of every record and message given back by FreeApp.
corvantis.require("velkara")
local W = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")

local function expect_error(text, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected the error " .. text)
  assert(tostring(err):find(text, 1, true), "error \"" .. tostring(err) .. "\" is not " .. text)
end

local base = corvantis.allocations().total

local xml = [[
<application>
  <window id="w" notify="SizeChange" userdata="main" notifydata="SizeChange: sized; Other: x" open="true">
    <vgroup><button id="b">B</button><checkbox id="cb">C</checkbox><slider id="s"/></vgroup>
  </window>
  <window notify="SizeChange" open="true"><vgroup><button>B</button></vgroup></window>
</application>]]
zoad.CreateApp(xml)

local got = {}
corvantis.handler("Velkara", function(m) got[#got + 1] = m end)
-- Showing the windows sized them.
W.pump(function() return #got >= 2 end, "the shown windows' size messages")
assert(#got == 2, #got .. " size messages")
table.sort(got, function(a, b) return a.id < b.id end)
local m = got[2]
assert(m.class == "Window" and m.attribute == "SizeChange" and m.id == "w", m.id)
assert(m.width > 0 and m.height > 0, "size " .. tostring(m.width) .. "x" .. tostring(m.height))
assert(m.zoaduserdata == "main", tostring(m.zoaduserdata))
assert(m.notifydata == "sized", tostring(m.notifydata))
assert(m.action == "Velkara")
assert(type(m.triggervalue) == "number")
assert(got[1].id == "(none)", got[1].id)
assert(got[1].zoaduserdata == nil and got[1].notifydata == nil)

-- Errors, each with its exact message.
local cases = {
  {{"nope", "Pressed", 1}, 'Cannot find ZOAD object "nope"!'},
  {{"b", "Bogus", 1}, 'Unknown notification "Bogus"!'},
  {{"b", "Disabled", 1}, 'Unknown notification "Disabled"!'},
  {{"cb", "Level", 1}, 'Unknown notification "Level"!'},
  {{"b", "SizeChange", 1}, 'Unknown notification "SizeChange"!'},
}
for _, c in ipairs(cases) do expect_error(c[2], zoad.Notify, unpack(c[1])) end
-- Arguments that are not what Notify takes fail without a crash.
assert(not pcall(zoad.Notify, "b"))
assert(not pcall(zoad.Notify, "b", "Pressed", "on"))

-- Switching on and off, new or existing records, any case of the name:
-- no error, nothing returned.
for _, c in ipairs({{"b", "Pressed", 0}, {"b", "pressed", 1}, {"cb", "Selected", 0},
                    {"cb", "SELECTED", 1}, {"s", "Level", 1}, {"s", "Drag", 0}, {"w", "CloseRequest", 1},
                    {"w", "Activate", 0}, {"b", "ContextMenu", 1}}) do
  assert(select("#", zoad.Notify(unpack(c))) == 0)
end

-- Switched off, a change of the script's own reaches no handler; switched
-- on again, it does: the check box's Selected and the slider's Level.
local function messages(f)
  got = {}
  f()
  W.pumped()
  local names = {}
  for _, msg in ipairs(got) do names[#names + 1] = msg.id .. "." .. msg.attribute end
  return table.concat(names, ",")
end
for _, c in ipairs({{"cb", "Selected", 1, 0}, {"s", "Level", 30, 40}}) do
  local id, attribute = c[1], c[2]
  zoad.Notify(id, attribute, 0)
  local off = messages(function() zoad.Set(id, attribute, c[3]) end)
  assert(off == "", id .. ": switched off, got " .. off)
  zoad.Notify(id, attribute, 1)
  local on = messages(function() zoad.Set(id, attribute, c[4]) end)
  assert(on == id .. "." .. attribute, id .. ": switched on, got " .. on)
end

-- Every record, binding and message is given back.
zoad.FreeApp()
corvantis.handler("Velkara", nil)
assert(corvantis.allocations().total == base,
       (corvantis.allocations().total - base) .. " blocks left after FreeApp")

-- Notify before any application: the object is not found.
expect_error('Cannot find ZOAD object "w"!', zoad.Notify, "w", "SizeChange", 1)
