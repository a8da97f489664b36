-- Edit opens the cell whether or not its list or tree has the keyboard
-- focus (a menu shortcut asks while the user is in the view): the view
-- asks its StartEditing handler, which lets the edit open.
corvantis.require("velkara")

zoad.CreateApp(dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/edit_views.lua"))

local asked
corvantis.handler("Velkara", function(msg)
  if msg.attribute == "StartEditing" then asked = msg.id .. " " .. tostring(msg.item or msg.row) end
  return 1
end)

local cases = {
  -- focus on, Edit of, arguments, what the handler hears
  {"t1", "n1", {}, "t1 n1"},
  {"t1", "l1", {0}, "t1 l1"},
  {"dl", "dl", {1, 0}, "dl 1"},
  {"b", "n1", {}, "t1 n1"},
  {"b", "l1", {0}, "t1 l1"},
  {"b", "dl", {0, 0}, "dl 0"},
}
local wrong = {}
local step = 0
corvantis.timer(300, function(handle)
  step = step + 1
  local c = cases[step]
  if not c then
    corvantis.stoptimer(handle)
    corvantis.quit(0)
    return
  end
  zoad.Set("w", "ActiveObject", c[1])
  asked = nil
  zoad.DoMethod(c[2], "Edit", unpack(c[3]))
  if asked ~= c[4] then
    wrong[#wrong + 1] = string.format("focus on %s, Edit of %s: %s", c[1], c[2], tostring(asked))
  end
end, true)
corvantis.wait()
assert(#wrong == 0, table.concat(wrong, "\n"))
zoad.FreeApp()
