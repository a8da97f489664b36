-- Edit opens the cell whether or not its list or tree has the keyboard
-- focus (a menu shortcut asks while the user is in the view): the view
-- asks its StartEditing handler, which lets the edit open.
corvantis.require("velkara")
local W = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")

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
-- Each case in the running loop, once it has gone past what the one before
-- left for it.
W.run(function()
  for _, c in ipairs(cases) do
    W.delivered("the loop after the case before")
    zoad.Set("w", "ActiveObject", c[1])
    asked = nil
    zoad.DoMethod(c[2], "Edit", unpack(c[3]))
    if asked ~= c[4] then
      wrong[#wrong + 1] = string.format("focus on %s, Edit of %s: %s", c[1], c[2], tostring(asked))
    end
  end
end)
assert(#wrong == 0, table.concat(wrong, "\n"))
zoad.FreeApp()
