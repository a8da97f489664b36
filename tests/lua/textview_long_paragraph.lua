-- A text view and a text editor given one paragraph of a megabyte (at
-- creation, by Append, by Insert and by Set) show it, and the main loop
-- lays it out and goes on: a wrapped paragraph of that length would keep GTK
-- busy for hours (the test's time limit ends it first).
corvantis.require("velkara")

local MB = 1048576
zoad.CreateApp([[<application><window id="w" open="true"><vgroup>
  <textview id="tv">]] .. string.rep("V", 65536) .. [[</textview>
  <texteditor id="ed">start</texteditor>
  <textview id="set">short</textview>
</vgroup></window></application>]])
zoad.DoMethod("tv", "Append", string.rep("W", MB))
zoad.DoMethod("ed", "Insert", string.rep("E", MB), "Bottom")
zoad.Set("set", "Text", string.rep("S", MB))

local turns = 0
corvantis.timer(50, function()
  turns = turns + 1
  if turns < 3 then return end
  assert(zoad.DoMethod("ed", "GetText", 0, 8) == "startEEE", "the editor lost its text")
  assert(#zoad.DoMethod("ed", "GetText", MB - 3, MB + 10) == 8, "the editor's text was cut")
  corvantis.quit(0)
end, true)
assert(corvantis.wait() == 0)
zoad.FreeApp()
