-- Run by settings_file.lua in a host of its own: shows a remembered window,
-- frees it (its geometry is kept for the settings file) and ends, which
-- writes the settings file out.
corvantis.require("velkara")
zoad.CreateApp([[<application><window id="w" remember="true" title="remembered">
  <vgroup><button>x</button></vgroup></window></application>]])
corvantis.timer(50, function() zoad.FreeApp() corvantis.quit(0) end)
assert(corvantis.wait() == 0)
print("ended")
