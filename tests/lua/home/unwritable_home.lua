-- Run with HOME naming a folder that does not exist: the geometry of a
-- remembered window cannot be written at unload. wxWidgets reports that on
-- stderr, and the host still unloads the plug-in and exits normally (before,
-- the report was to open a message box during the clean-up, which crashed
-- or held the exit).
corvantis.require("velkara")
zoad.CreateApp([[<application><window id="w" remember="true" title="remembered">
  <vgroup><button>x</button></vgroup></window></application>]])
corvantis.timer(50, function() zoad.FreeApp() corvantis.quit(0) end)
assert(corvantis.wait() == 0)
