-- Notifications fired by Set: value-like attributes notify once when Set
-- really changes them, not when the value stays, and never under NoNotify
-- (the value changes all the same); text entries notify through their text
-- event; the pickers notify after every Set.
corvantis.require("velkara")

local xml = [[
<application>
  <window id="main" title="Notify">
    <vgroup>
      <slider id="sl" min="0" max="100" level="10" notify="Level"/>
      <progressbar id="pb" max="100" notify="Level"/>
      <scrollbar id="sb" range="100" stepsize="10" notify="Level"/>
      <checkbox id="cb" notify="Selected">C</checkbox>
      <button id="tg" toggle="true" notify="Selected">T</button>
      <choice id="ch" notify="Active"><item>a</item><item>b</item><item>c</item></choice>
      <radio id="ra" notify="Active"><item>p</item><item>q</item></radio>
      <textentry id="te" notify="Text">start</textentry>
      <combobox id="co" notify="Value"><item>x</item></combobox>
      <popcolor id="pc" notify="RGB"/>
      <popfile id="pf" notify="File"/>
      <poppath id="pp" notify="Path"/>
      <popfont id="pn" notify="Font"/>
      <pageview id="pv" notify="Active">
        <vgroup title="One"><button>1</button></vgroup>
        <vgroup title="Two"><button>2</button></vgroup>
      </pageview>
    </vgroup>
  </window>
</application>]]

local base = corvantis.allocations().total
zoad.CreateApp(xml)

local events = {}
corvantis.handler("Velkara", function(msg)
  events[#events + 1] = msg.id .. "/" .. msg.attribute .. "=" .. tostring(msg.triggervalue)
end)

local function fired()
  corvantis.pump(4)
  local got = table.concat(events, " ")
  events = {}
  return got
end

-- {id, attribute, value, events expected after the Set (space-separated)}
local cases = {
  {"sl", "Level", 40, "sl/Level=40"},
  {"sl", "Level", 40, ""},
  {"sl", "Max", 30, "sl/Level=30"},
  {"sl", "Max", 60, ""},
  {"pb", "Level", 20, "pb/Level=20"},
  {"pb", "Level", 20, ""},
  {"pb", "Level", 500, "pb/Level=100"},
  {"sb", "Level", 30, "sb/Level=30"},
  {"sb", "Level", 35, ""},
  {"cb", "Selected", 1, "cb/Selected=1"},
  {"cb", "Selected", 1, ""},
  {"tg", "Selected", 1, "tg/Selected=1"},
  {"ch", "Active", 2, "ch/Active=2"},
  {"ch", "Active", 2, ""},
  {"ch", "Active", "Next", "ch/Active=0"},
  {"ra", "Active", 1, "ra/Active=1"},
  {"ra", "Active", 5, ""},
  {"te", "Text", "typed", "te/Text=typed"},
  {"co", "Value", "chosen", "co/Value=chosen"},
  {"pc", "RGB", 0x102030, "pc/RGB=" .. 0x102030},
  {"pf", "File", "/tmp/a.txt", "pf/File=/tmp/a.txt"},
  {"pf", "File", "/tmp/a.txt", "pf/File=/tmp/a.txt"},
  {"pp", "Path", "/tmp", "pp/Path=/tmp"},
  {"pv", "Active", 1, "pv/Active=1"},
}
for i, c in ipairs(cases) do
  zoad.Set(c[1], c[2], c[3])
  local got = fired()
  assert(got == c[4], string.format("case %d: Set(%s, %s, %s) fired %q, expected %q", i, c[1], c[2],
                                    tostring(c[3]), got, c[4]))
end

-- Under NoNotify the value changes and nothing fires.
local quiet = {
  {"sl", "Level", 55},
  {"pb", "Level", 60},
  {"sb", "Level", 50},
  {"cb", "Selected", 0},
  {"tg", "Selected", 0},
  {"ch", "Active", 1},
  {"ra", "Active", 0},
  {"te", "Text", "silent"},
  {"co", "Value", "hushed"},
  {"pc", "RGB", 0x445566},
  {"pf", "File", "/tmp/b.txt"},
  {"pv", "Active", 0},
}
for _, c in ipairs(quiet) do
  zoad.Set(c[1], "NoNotify", 1, c[2], c[3])
  local got = fired()
  assert(got == "", string.format("Set(%s, NoNotify, %s) fired %q", c[1], c[2], got))
  assert(zoad.Get(c[1], c[2]) == c[3], string.format("%s %s is %s", c[1], c[2], tostring(zoad.Get(c[1], c[2]))))
end

-- NoNotify 0 notifies as usual, whatever its position in the list.
zoad.Set("sl", "Level", 45, "NoNotify", 0)
assert(fired() == "sl/Level=45")

corvantis.handler("Velkara", nil)
zoad.FreeApp()
assert(corvantis.allocations().total == base)
print(#cases + #quiet .. " notifications checked")
