-- One case of fontrequest_before_any_window.lua, in a host of its own:
-- "first", "timer" or "after an application". Prints "font FACE SIZE".
local case = ...
corvantis.require("velkara")

local function ask()
  corvantis.answer{font = "Sans 12"}
  local font = corvantis.fontrequest("Font")
  print("font " .. tostring(font and font.face) .. " " .. tostring(font and font.size))
end

if case == "first" then
  ask()
elseif case == "after an application" then
  zoad.CreateApp([[<application><window title="never shown"><vgroup><button>B</button></vgroup></window></application>]])
  zoad.FreeApp()
  ask()
elseif case == "timer" then
  corvantis.timer(50, function()
    ask()
    corvantis.quit(0)
  end)
  assert(corvantis.wait() == 0)
else
  error("no case " .. tostring(case))
end
