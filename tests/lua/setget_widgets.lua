-- Set and Get on a real application: every class that this build realises,
-- each attribute set and read back (a value given as a name reads back as
-- the name, or as the number the class reads back); repeated Sets keep the
-- host's allocation count steady, and FreeApp returns it to where it began.
corvantis.require("velkara")
corvantis.brush(7, 4, 3, 0xFF112233)

local xml = [[
<application id="app">
  <menubar id="mb">
    <menu id="file" title="_File">
      <item id="open" shortcut="Ctrl+O" help="Opens">_Open</item>
      <item id="check" type="toggle">Check</item>
      <item id="plain">Plain</item>
    </menu>
    <menu id="edit" title="Edit"><item>Cut</item></menu>
  </menubar>
  <menu id="ctx" title="Context"><item>Copy</item></menu>
  <window id="main" title="Main" menubar="mb" defaultobject="ok">
    <vgroup id="root">
      <hgroup id="framed" frame="true" frametitle="Frame">
        <button id="ok">OK</button>
        <button id="tog" toggle="true">Toggle</button>
        <checkbox id="cb">Check</checkbox>
      </hgroup>
      <choice id="ch"><item>a</item><item>b</item><item>c</item><item>d</item><item>e</item></choice>
      <radio id="ra" title="Radio"><item>p</item><item>q</item><item>r</item></radio>
      <slider id="sl" min="0" max="100" level="10"/>
      <progressbar id="pb" max="50"/>
      <scrollbar id="sb" range="100" stepsize="10"/>
      <textentry id="te">start</textentry>
      <text id="tx" align="right">Plain text</text>
      <label id="lb">_Label</label>
      <textview id="tv">Some view</textview>
      <texteditor id="ed">Edit me</texteditor>
      <hyperlink id="hl">http://example.org/</hyperlink>
      <hyperlink id="hl2" label="Named">http://example.org/</hyperlink>
      <popcolor id="pc" rgb="#102030"/>
      <popfile id="pf"/>
      <poppath id="pp"/>
      <popfont id="pn" font="Sans/12"/>
      <combobox id="co"><item>x</item><item>y</item></combobox>
      <image id="img" brush="7"/>
      <pageview id="pv">
        <vgroup id="p1" title="One"><button>1</button></vgroup>
        <vgroup id="p2" title="Two"><button>2</button></vgroup>
        <vgroup id="p3" title="Three"><button>3</button></vgroup>
      </pageview>
      <hsplitter id="sp"><button>L</button><button>R</button></hsplitter>
      <scrollcanvas id="sc" virtwidth="2000" virtheight="1500"/>
    </vgroup>
  </window>
  <finddialog id="fd"/>
  <dialog id="dlg" title="Dialog"><vgroup><button id="dok">OK</button></vgroup></dialog>
</application>]]

local base = corvantis.allocations().total
zoad.CreateApp(xml)

local function check(id, attr, expected)
  local got = zoad.Get(id, attr)
  assert(got == expected, string.format("Get(%s, %s) = %s, expected %s", id, attr, tostring(got), tostring(expected)))
end

-- {id, attribute, value to set, value read back (nil: the value set)}
local cases = {
  -- windows and dialogs
  {"main", "Title", "Renamed"},
  {"dlg", "Title", "Dialog title"},
  {"main", "DefaultObject", "tog"},
  -- menus and items
  {"file", "Title", "_Document"},
  {"edit", "Title", "Fish & Chips"},
  {"open", "Title", "_Load"},
  {"open", "Help", "Loads a file"},
  {"check", "Selected", 1},
  {"check", "Selected", 0},
  {"plain", "Disabled", 1},
  {"plain", "Disabled", 0},
  -- common attributes
  {"ok", "Tooltip", "Press me"},
  {"ok", "Disabled", 1},
  {"ok", "Disabled", 0},
  {"ok", "Hide", 1},
  {"ok", "Hide", 0},
  {"framed", "Hide", 1},
  {"framed", "Hide", 0},
  {"ok", "FontStyle", "Bold;Italic"},
  {"ok", "FontStyle", "Normal"},
  {"ok", "FontSize", 17},
  -- groups and pages
  {"framed", "FrameTitle", "New frame"},
  {"p2", "Title", "Second"},
  {"pv", "Active", 2},
  {"pv", "Active", "First", 0},
  {"pv", "Active", "Last", 2},
  {"pv", "Active", "Prev", 1},
  {"pv", "Active", "Next", 2},
  -- buttons, labels, texts
  {"ok", "Text", "_Accept"},
  {"tog", "Selected", 1},
  {"cb", "Selected", 1},
  {"cb", "Selected", 0},
  {"tx", "Text", "Other text"},
  {"tx", "Align", "Center"},
  {"lb", "Text", "A && B"},
  {"tv", "Text", "line one\nline two"},
  {"tv", "Align", "Right"},
  {"ed", "Text", "edited\ntext"},
  {"ed", "Align", "Center"},
  {"ed", "HasChanged", 1},
  {"ed", "HasChanged", 0},
  {"ed", "CursorPos", 3},
  {"ed", "Hint", "type here"},
  {"te", "Text", "entered"},
  {"te", "Hint", "a hint"},
  {"te", "CursorPos", 4},
  {"hl", "URL", "http://example.com/"},
  {"hl", "Label", "Example"},
  {"hl2", "URL", "http://example.net/"},
  -- choices and radios
  {"ch", "Active", 2},
  {"ch", "Active", "Next", 3},
  {"ch", "Active", 99, 4},
  {"ch", "Active", "Next", 0},
  {"ch", "Active", "Prev", 4},
  {"ch", "Active", -7, 0},
  {"ra", "Active", 2},
  {"ra", "Active", 7, 2},
  {"ra", "Title", "Choices"},
  -- sliders, gauges, scroll bars
  {"sl", "Level", 40},
  {"sl", "Level", 500, 100},
  {"sl", "Max", 80},
  {"sl", "Min", 5},
  {"sl", "StepSize", 7},
  {"pb", "Level", 30},
  {"pb", "Level", 99, 50},
  {"pb", "Max", 200},
  {"sb", "Level", 25, 20},
  {"sb", "StepSize", 5},
  {"sb", "Visible", 10},
  -- pickers and the combo box
  {"pc", "RGB", 0x123456},
  {"pf", "File", "/tmp/some file.txt"},
  {"pp", "Path", "/tmp"},
  {"co", "Value", "typed"},
  -- splitter and canvas
  {"sp", "MinPaneSize", 20},
  {"sp", "Gravity", 25},
  {"sc", "VirtWidth", 3000},
  {"sc", "VirtHeight", 2500},
  {"sc", "StepSize", 4},
  -- application
  {"app", "HelpFile", "help.guide"},
  -- find dialog
  {"fd", "FindString", "needle"},
  {"fd", "ReplaceString", "thread"},
  {"fd", "Down", 1},
  {"fd", "MatchCase", 1},
  {"fd", "WholeWord", 1},
  {"fd", "Down", 0},
}

for _, c in ipairs(cases) do
  local id, attr, value, expected = c[1], c[2], c[3], c[4]
  if expected == nil then expected = value end
  zoad.Set(id, attr, value)
  check(id, attr, expected)
end

-- Values read from the XML, and defaults.
check("tx", "Align", "Center")
check("lb", "Text", "A && B")
check("sl", "Max", 80)
check("ok", "FontStyle", "Normal")
check("main", "Open", 1)
check("open", "Title", "_Load")
check("sb", "Horiz", 0)
check("sb", "Range", 20)
check("pv", "Pages", 3)
check("ch", "Count", 5)
check("co", "Count", 2)
check("app", "Sleep", 0)
check("open", "Type", "Normal")
check("check", "Type", "Toggle")

-- The class names that scripts see.
for id, class in pairs({main = "Window", dlg = "Dialog", open = "Menuitem", file = "Menu",
                        root = "VGroup", ok = "Button", fd = "Finddialog", app = "Application"}) do
  check(id, "class", class)
end

-- Several pairs in one call are applied in order: a new minimum, then a
-- level below it, which is clamped to the new minimum.
zoad.Set("sl", "Min", 20, "Level", 3, "Tooltip", "Two")
check("sl", "Level", 20)
check("sl", "Tooltip", "Two")
-- Set with only an id changes nothing.
zoad.Set("sl")
check("sl", "Level", 20)

-- Font name and size.
zoad.Set("ok", "FontName", "Monospace")
check("ok", "FontName", "Monospace")
zoad.Set("ok", "FontSize", "Normal")
local normal = zoad.Get("ok", "FontSize")
zoad.Set("ok", "FontSize", "Big")
assert(zoad.Get("ok", "FontSize") > normal, "Big is larger than Normal")

-- Positions and sizes read back as numbers inside the window.
assert(zoad.Get("ok", "Width") > 0 and zoad.Get("ok", "Height") > 0)
assert(zoad.Get("ok", "Left") >= 0 and zoad.Get("ok", "Top") >= 0)
assert(zoad.Get("main", "Width") > 0 and zoad.Get("main", "Height") > 0)

-- The splitter's sash, an image's brush, Sleep, Hide and the active object
-- as the widgets show them: tests/gui/setget.cpp.

-- Context menus: a menu, then none.
check("ok", "ContextMenu", "(none)")
zoad.Set("ok", "ContextMenu", "ctx")
check("ok", "ContextMenu", "ctx")
zoad.Set("ok", "ContextMenu", "(none)")
check("ok", "ContextMenu", "(none)")
zoad.Set("ok", "ContextMenu", "ctx")

-- Application Sleep: setting the value it has applies nothing; 1 then 0.
zoad.Set("app", "Sleep", 0)
zoad.Set("app", "Sleep", 1)
check("app", "Sleep", 1)
zoad.Set("app", "Sleep", 0)
check("app", "Sleep", 0)

-- Find dialog open and closed.
zoad.Set("fd", "Open", 1)
check("fd", "Open", 1)
zoad.Set("fd", "Open", 0)
check("fd", "Open", 0)

-- User data: none, then any script value; notify data.
assert(select("#", zoad.Get("ok", "userdata")) == 0, "no user data yet")
local t = {1, 2, 3}
zoad.Set("ok", "userdata", t)
assert(zoad.Get("ok", "userdata") == t)
zoad.Set("ok", "UserData", "text")
assert(zoad.Get("ok", "userdata") == "text")
check("ok", "notifydata", "")
zoad.Set("ok", "NotifyData", "Pressed:go")
check("ok", "notifydata", "Pressed:go")

-- Text that is not valid UTF-8 (past U+10FFFF, a surrogate, an overlong
-- form, a cut sequence) is no text: the widget shows and gives back "".
for _, bad in ipairs{"\244\144\128\128", "\237\160\128", "\192\128", "ok\226\130"} do
  for _, id in ipairs{"te", "lb", "ok"} do
    zoad.Set(id, "Text", "before")
    zoad.Set(id, "Text", bad)
    local got = zoad.Get(id, "Text")
    assert(got == "", string.format("%s: %d bytes kept of invalid text", id, #got))
  end
end
zoad.Set("te", "Text", "\244\143\191\191")  -- U+10FFFF is the last valid one
assert(zoad.Get("te", "Text") == "\244\143\191\191")

-- Repeating the same Sets holds no more memory than the first round did.
local function round()
  zoad.Set("main", "Title", "Again")
  zoad.Set("ok", "Tooltip", "Again", "Text", "Again", "ContextMenu", "ctx")
  zoad.Set("pc", "RGB", 0xABCDEF)
  zoad.Set("tx", "Align", "Left")
  zoad.Set("te", "Text", "again")
  zoad.Set("ok", "userdata", {})
  zoad.Set("ok", "notifydata", "x")
  assert(zoad.Get("ed", "Text") == "edited\ntext")
  assert(zoad.Get("tv", "Text") == "line one\nline two")
end
round()
local steady = corvantis.allocations().total
for _ = 1, 5 do round() end
assert(corvantis.allocations().total == steady,
       string.format("%d blocks more after repeated Sets", corvantis.allocations().total - steady))

zoad.FreeApp()
assert(corvantis.allocations().total == base,
       string.format("%d blocks left after FreeApp", corvantis.allocations().total - base))
print(#cases .. " attributes set and read back")
