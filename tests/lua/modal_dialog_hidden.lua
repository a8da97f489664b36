-- Set Open false on a dialog that runs modally ends its ShowModal with the
-- cancel code (5101) and keeps the dialog, whether it is the top level or
-- one below it (then once the dialog above has ended).
corvantis.require("velkara")
zoad.CreateApp([[<application><window id="w"><vgroup><button>b</button></vgroup></window></application>]])
local CANCEL = 5101

io.stdout:setvbuf("no")
for _, below in ipairs({false, true}) do
  local case = below and "below the top" or "the top level"
  zoad.CreateDialog('<dialog id="a"><vgroup><button>a</button></vgroup></dialog>', "w")
  -- a minute at most: a level that runs on hidden has no window to end it
  local bound = corvantis.timer(60000, function()
    print(case .. ": the hidden dialog's ShowModal did not return")
    os.exit(1)
  end)
  local above
  corvantis.timer(20, function()
    if not below then
      zoad.Set("a", "Open", false)
      return
    end
    zoad.CreateDialog('<dialog id="b"><vgroup><button>b</button></vgroup></dialog>', "w")
    corvantis.timer(20, function()
      zoad.Set("a", "Open", false)
      corvantis.timer(20, function() zoad.DoMethod("b", "EndModal", 2) end)
    end)
    above = zoad.DoMethod("b", "ShowModal")
  end)
  local got = zoad.DoMethod("a", "ShowModal")
  corvantis.stoptimer(bound)
  assert(got == CANCEL, case .. ": ShowModal gave " .. tostring(got))
  assert(not below or above == 2, case .. ": the dialog above gave " .. tostring(above))
  assert(zoad.HaveObject("a") == 1, case .. ": the hidden dialog was kept")
  zoad.FreeDialog("a")
end
zoad.FreeApp()
