-- One case of quit_during_command_loop.lua, in a host of its own (the main
-- loop runs once per program): corvantis quit_case.lua LOOP CALLER CATCH
--   LOOP: request (zoad.Request), showmodal (a dialog's ShowModal), message
--         (corvantis.message), nested (a ShowModal whose timer runs a
--         zoad.Request)
--   CALLER: timer (a timer runs the loop), handler (the Velkara handler of
--           a notification runs it)
--   CATCH: plain, or pcall (the caller catches what the loop ends with)
-- A timer calls corvantis.quit(7) while the loop runs; a requester stays
-- until it is answered, which a later timer does. Prints "wait returned N"
-- when wait() returns, "went on" when the caller goes on past its next
-- command after the quit.
corvantis.require("velkara")
io.stdout:setvbuf("no")
local loop, caller, catch = arg[1], arg[2], arg[3] == "pcall"

zoad.CreateApp([[<application><window id="w" title="m"><vgroup>
  <checkbox id="c" notify="Selected"/>
</vgroup></window></application>]])

local function runs(kind)
  if kind == "request" then
    return function() return zoad.Request("t", "body", "OK|Cancel") end
  elseif kind == "message" then
    return function() return corvantis.message("t", "body", {buttons = "OK|Cancel"}) end
  end
  return function()
    zoad.CreateDialog([[<dialog id="d" title="d"><vgroup><button>X</button></vgroup></dialog>]], "w")
    if kind == "nested" then
      corvantis.timer(10, function()
        local f = runs("request")
        if catch then print("inner pcall:", pcall(f)) else f() end
        zoad.Set("w", "Title", "inner went on")
        print("went on inside the dialog")
      end)
    end
    return zoad.DoMethod("d", "ShowModal")
  end
end

local function body()
  -- the quit comes from a timer of the innermost loop
  local at = loop == "nested" and 300 or 100
  corvantis.timer(at, function() corvantis.quit(7) end)
  if loop ~= "showmodal" then corvantis.timer(at + 100, function() corvantis.answer{button = "cancel"} end) end
  local f = runs(loop)
  if catch then print("pcall:", pcall(f)) else print("returned:", f()) end
  zoad.Set("w", "Title", "went on")
  print("went on")
end

if caller == "timer" then
  corvantis.timer(10, body)
else
  corvantis.handler("Velkara", function(msg) if msg.id == "c" then body() end end)
  corvantis.timer(10, function() zoad.Set("c", "Selected", 1) end)
end
-- a minute at most: the quit was lost
corvantis.timer(60000, function() print("still running a minute after quit(7)") os.exit(9) end)
print("wait returned " .. tostring(corvantis.wait()))
zoad.FreeApp()
