-- What the reference and docs/*.md tell a script writer about catalog
-- texts, window sizes and places, scroll canvases, list columns, check
-- boxes with a big font, remembered windows, and what the user's keys
-- notify (find dialog, tree nodes, slider): each done as a script and a user
-- would, the user through the X server (lib/xtest.py). Each section is a
-- table of cases; every failing case is listed before the script fails.
corvantis.require("velkara")
local source = os.getenv("VELKARA_SOURCE") or "../.."
local W = dofile(source .. "/tests/lua/lib/waitfor.lua")
local xtest = "python3 " .. source .. "/tests/lua/lib/xtest.py"
local function quote(s) return "'" .. s:gsub("'", "'\\''") .. "'" end

-- A window with remember="true" in a host whose home holds a saved
-- geometry (the child run below): the size saved is bound by the content.
local REMEMBERED = [[
<application>
  <window id="kept" title="Kept" remember="true"><vgroup><hgroup><button>A</button><button>B</button></hgroup></vgroup></window>
  <window id="twin" title="Twin"><vgroup><hgroup><button>A</button><button>B</button></hgroup></vgroup></window>
  <window id="grows" title="Grows" remember="true"><vgroup><listview><column><item>x</item></column></listview></vgroup></window>
</application>]]
if arg[1] == "remembered" then
  zoad.CreateApp(REMEMBERED)
  W.pump(function()
    return zoad.Get("kept", "Open") == 1 and zoad.Get("twin", "Open") == 1 and zoad.Get("grows", "Open") == 1
  end, "the remembered windows open")
  print(string.format("kept %d %d twin %d %d grows %d %d", zoad.Get("kept", "Width"), zoad.Get("kept", "Height"),
                      zoad.Get("twin", "Width"), zoad.Get("twin", "Height"), zoad.Get("grows", "Width"),
                      zoad.Get("grows", "Height")))
  zoad.FreeApp()
  return
end

local wrong = {}
local function check(what, got, want, more)
  if got ~= want then
    wrong[#wrong + 1] = string.format("%s: %s, not %s%s", what, tostring(got), tostring(want), more or "")
  end
end

-- The screen place of the window titled title; nil while it is not shown.
local function where(title)
  local f = assert(io.popen(xtest .. " where " .. quote(title)))
  local x, y = f:read("*a"):match("(%-?%d+) (%-?%d+)")
  f:close()
  return tonumber(x), tonumber(y)
end

-- Gives keys to the window titled title once it is shown (xtest.py exits 3
-- before).
local function key(title, keys)
  W.until_(function() return os.execute(xtest .. " key " .. quote(title) .. " " .. keys) == 0 end,
           "keys " .. keys .. " to " .. title)
end

local messages = {}
local paint
corvantis.handler("Velkara", function(m)
  if m.attribute == "Paint" then
    paint = {x = m.scrollx, y = m.scrolly, view = m.viewwidth, virt = m.virtwidth}
    return
  end
  messages[#messages + 1] = m
end)

---------------------------------------------------------------- catalog texts

corvantis.catalog{[3] = "Dateien", [4] = "Fenster", [5] = "Sichern", [6] = "Zwei"}
corvantis.constant("FILES", 3)
zoad.CreateApp([[
<application>
  <window id="win" title="Window@i18n:4" open="false"><vgroup>
    <pageview>
      <vgroup id="p1" title="Files@i18n:3"><button id="b1" i18n="5">Save</button></vgroup>
      <vgroup id="p2" title="Other" i18n="3"><button id="b2" tooltip="Tip@i18n:#FILES">B2</button></vgroup>
      <vgroup id="p3" title="Missing@i18n:99"><button id="b3" i18n="99">Keep</button></vgroup>
    </pageview>
    <vgroup id="fr" frame="true" frametitle="Frame@i18n:4"><text id="tx" i18n="5">Text</text></vgroup>
    <choice id="ch"><item>One</item><item i18n="6">Two</item></choice>
    <listview id="lv"><column id="col" title="Name@i18n:3"><item i18n="6">a</item><item>b</item></column></listview>
  </vgroup></window>
  <window id="win2" title="Plain" i18n="4" open="false"><vgroup><button>x</button></vgroup></window>
</application>]])
zoad.Set("b3", "Tooltip", "Set@i18n:3")
local CATALOG = {
  {"a window's title with @i18n", zoad.Get("win", "Title"), "Fenster"},
  {"a window's i18n", zoad.Get("win2", "Title"), "Plain"},
  {"a page's title with @i18n", zoad.Get("p1", "Title"), "Dateien"},
  {"a page's i18n", zoad.Get("p2", "Title"), "Other"},
  {"@i18n of a number the catalog lacks", zoad.Get("p3", "Title"), "Missing"},
  {"a frame title with @i18n", zoad.Get("fr", "FrameTitle"), "Fenster"},
  {"a button's i18n", zoad.Get("b1", "Text"), "Sichern"},
  {"a text's i18n", zoad.Get("tx", "Text"), "Sichern"},
  {"i18n of a number the catalog lacks", zoad.Get("b3", "Text"), "Keep"},
  {"a tooltip with @i18n:#constant", zoad.Get("b2", "Tooltip"), "Dateien"},
  {"a list column's title with @i18n", zoad.Get("col", "Title"), "Dateien"},
  {"a choice item's i18n", zoad.DoMethod("ch", "GetEntry", 1), "Zwei"},
  {"a list item's i18n", zoad.DoMethod("lv", "GetEntry", 0), "Zwei"},
  {"@i18n in a text given to Set", zoad.Get("b3", "Tooltip"), "Set@i18n:3"},
}
for _, c in ipairs(CATALOG) do check("catalog: " .. c[1], c[2], c[3]) end
zoad.FreeApp()

---------------------------------------------------------------- on the screen

local MENU = '<menubar id="mb"><menu title="File"><item>Quit</item></menu></menubar>'
local ROW = '<hgroup><button id="%s">One</button><button>Two</button></hgroup>'
zoad.CreateApp([[
<application>]] .. MENU .. [[
  <window id="row" title="Row" left="0" top="0"><vgroup>]] .. ROW:format("rowb") .. [[</vgroup></window>
  <window id="tall" title="Row tall" height="400" width="300" left="0" top="100"><vgroup>]] .. ROW:format("tallb") ..
  [[</vgroup></window>
  <window id="menu" title="Row menu" menubar="mb" left="300" top="200"><vgroup>]] .. ROW:format("menub") ..
  [[</vgroup></window>
  <window id="box" title="Box" width="400" left="300" top="400"><vgroup><checkbox>Box</checkbox></vgroup></window>
  <window id="box2" title="Box 2" left="300" top="500"><vgroup><checkbox>Box</checkbox></vgroup></window>
  <window id="wide" title="Wide" width="500" left="0" top="300"><vgroup><button>Wide</button></vgroup></window>
  <window id="list" title="List" height="400" left="600" top="0"><vgroup>
    <listview id="cols"><column id="c1" width="40000"><item>x</item></column><column id="c2"><item>y</item></column></listview>
  </vgroup></window>
  <window id="fonts" title="Fonts" left="600" top="500"><vgroup><hgroup>
    <checkbox id="cb">Check</checkbox><button id="fb">Button</button></hgroup></vgroup></window>
  <window id="canvas" title="Canvas" left="900" top="500"><vgroup>
    <scrollcanvas id="sc" virtwidth="1000" virtheight="1000" notify="Paint"/></vgroup></window>
</application>]])
local function on_the_screen()
  for _, title in ipairs({"Row", "Row tall", "Row menu", "Box", "Box 2", "Wide", "List", "Fonts", "Canvas"}) do
    W.until_(function() return where(title) end, title .. " on the screen")
  end
  -- Sizes: a window is as large as its content unless the content grows.
  local SIZES = {
    {"a window of buttons with a larger height", zoad.Get("tall", "Height"), zoad.Get("row", "Height")},
    {"a window of a check box with a larger width", zoad.Get("box", "Width"), zoad.Get("box2", "Width")},
    {"a window of a button in a vgroup with a larger width", zoad.Get("wide", "Width"), 500},
    {"a window of a list with a larger height", zoad.Get("list", "Height"), 400},
  }
  for _, c in ipairs(SIZES) do check("size: " .. c[1], c[2], c[3]) end

  -- Places: a window's on the screen, a widget's inside its window, below
  -- the menu bar.
  local mx, my = where("Row menu")
  local PLACES = {
    {"a window's Left", zoad.Get("menu", "Left"), 300}, {"a window's Top", zoad.Get("menu", "Top"), 200},
    {"a window's Left on the screen", zoad.Get("menu", "Left"), mx},
    {"a window's Top on the screen", zoad.Get("menu", "Top"), my},
    {"a widget's Left under a menu bar", zoad.Get("menub", "Left"), zoad.Get("rowb", "Left")},
    {"a widget's Top under a menu bar", zoad.Get("menub", "Top"), zoad.Get("rowb", "Top")},
    {"a widget's Left in a window elsewhere", zoad.Get("tallb", "Left"), zoad.Get("rowb", "Left")},
    {"a widget's Top in a window elsewhere", zoad.Get("tallb", "Top"), zoad.Get("rowb", "Top")},
  }
  for _, c in ipairs(PLACES) do check("place: " .. c[1], c[2], c[3]) end

  -- A list column is at most 32767 pixels wide.
  W.until_(function() return zoad.Get("c1", "Width") == 32767 end, "a width of 40000 in the XML read as 32767")
  zoad.Set("c2", "Width", 100000)
  W.until_(function() return zoad.Get("c2", "Width") == 32767 end, "a width of 100000 set read as 32767")

  -- A check box is laid out again after a big font; the button beside it,
  -- laid out with it, gets the room GTK needs for its big font as well.
  local cbw, fbw = zoad.Get("cb", "Width"), zoad.Get("fb", "Width")
  zoad.Set("cb", "FontSize", 40)
  zoad.Set("fb", "FontSize", 40)
  W.until_(function() return zoad.Get("cb", "Width") > cbw end, "the check box's room for its big font")
  W.until_(function() return zoad.Get("fb", "Width") > fbw end, "the button's room for its big font once its window is laid out again")

  -- Scroll: pixels, rounded down to whole steps; each case scrolls
  -- elsewhere than the one before, and the next paint says where.
  local SCROLLS = {{7, 50, 49}, {7, 13, 7}, {7, 6, 0}, {1, 50, 50}, {5, 23, 20}}
  for _, c in ipairs(SCROLLS) do
    zoad.Set("sc", "StepSize", c[1])
    zoad.DoMethod("sc", "Scroll", c[2], c[2])
    -- A wait of its own, so that a wrong place is named.
    local start = os.time()
    while not (paint and paint.x == c[3] and paint.y == c[3]) and os.time() - start < W.BOUND do coroutine.yield() end
    check(string.format("scroll: Scroll %d with a step of %d", c[2], c[1]), paint and paint.x, c[3])
  end
  zoad.Set("sc", "StepSize", 7)
  zoad.DoMethod("sc", "Scroll", 100000, 100000)
  W.until_(function() return paint and paint.x > 20 end, "the paint after a Scroll past the end")
  -- It stops at the first step at which the area's end shows.
  check("scroll: past the end, the area's end shows",
        paint.x + paint.view >= paint.virt and paint.x - 7 + paint.view < paint.virt,
        true, string.format(" (scrolled to %d, %d of %d shown)", paint.x, paint.view, paint.virt))
  zoad.FreeApp()
end

---------------------------------------------------------------- the user's keys

-- The find dialog: where it starts, and what its presses send.
local function find_dialog()
  -- A window beside the dialog whose slider shows when the keys typed
  -- before its own have been handled.
  local WITNESS = '<window id="ww" title="Witness"><vgroup><slider id="ws" max="10" notify="Level"/></vgroup></window>'
  zoad.CreateApp('<application>' .. WITNESS .. '<finddialog id="fd" title="Finder" findstring="needle" ' ..
                 'notify="Find;FindNext;Replace;ReplaceAll"/></application>')
  check("find: Down at the start", zoad.Get("fd", "Down"), 0)
  check("find: FindString before any press", zoad.Get("fd", "FindString"), "needle")
  messages = {}
  zoad.Set("fd", "Open", 1)
  -- Return presses Find; pressed again until the dialog takes it.
  W.until_(function()
    if #messages == 0 then key("Finder", "Return") end
    W.delivered()
    return #messages > 0
  end, "the first press of Find")
  local pressed = #messages
  key("Finder", "Return")
  W.until_(function() return #messages > pressed end, "the second press of Find")
  check("find: FindString after the presses", zoad.Get("fd", "FindString"), "needle")
  -- The dialog's text starts selected: End goes past it. Once the slider
  -- has heard the key typed after the text, the text has been typed.
  key("Finder", "End")
  key("Finder", "s")
  zoad.Set("ww", "ActiveObject", "ws")
  pressed = #messages
  key("Witness", "Right")
  W.until_(function() return #messages > pressed end, "the witness slider's key")
  check("find: FindString while the user types", zoad.Get("fd", "FindString"), "needle")
  pressed = #messages
  key("Finder", "Return")
  W.until_(function() return #messages > pressed end, "the press after typing")
  check("find: FindString after typing", zoad.Get("fd", "FindString"), "needles")
  local sent = {}
  for _, m in ipairs(messages) do
    if m.id == "fd" then sent[#sent + 1] = m.attribute end
  end
  -- The first press and the one after typing send Find, the others FindNext.
  local want = {"Find"}
  for i = 2, #sent - 1 do want[i] = "FindNext" end
  want[#sent] = "Find"
  check("find: the messages of the presses", table.concat(sent, " "), table.concat(want, " "))
  zoad.FreeApp()
  local HIDDEN = '<window open="false"><vgroup><button>x</button></vgroup></window>'
  zoad.CreateApp('<application>' .. HIDDEN .. '<finddialog id="fd" down="true"/></application>')
  check("find: Down at the start with down=\"true\"", zoad.Get("fd", "Down"), 1)
  check("find: FindString of a dialog made without findstring after another",
        zoad.Get("fd", "FindString"), "needles")
  zoad.FreeApp()
end

-- A tree: the user opening a node notifies nothing; moving down then
-- reaches its child, which only an open node shows.
local function tree_and_slider()
  zoad.CreateApp([[
<application><window id="tw" title="Tree"><vgroup>
  <treeview id="t" notify="Active;DoubleClick;ValueChange;ClickColumn;DropFile;AbortEditing"><column title="Name"/>
    <node id="n1" name="Folder"><node id="n2" name="Child"><leaf><item>x</item></leaf></node></node>
    <node id="n3" name="Other"><leaf><item>y</item></leaf></node>
  </treeview>
  <slider id="s" min="0" max="100" level="30" notify="Level"/>
</vgroup></window></application>]])
  W.until_(function() return where("Tree") end, "the tree's window on the screen")
  zoad.Set("tw", "ActiveObject", "t")
  zoad.Set("t", "Active", "n1")
  W.delivered()
  messages = {}
  key("Tree", "shift+Right")
  key("Tree", "Down")
  W.until_(function() return #messages > 0 end, "the move down after opening")
  W.delivered()
  local got = {}
  for _, m in ipairs(messages) do got[#got + 1] = m.attribute .. " " .. tostring(m.triggervalue) end
  check("tree: the messages of opening a node and moving down", table.concat(got, ", "), "Active Child")

  -- A slider: the user's move back to the level before a Set is reported.
  zoad.Set("tw", "ActiveObject", "s")
  zoad.Set("s", "NoNotify", 1, "Level", 31)
  W.delivered()
  messages = {}
  key("Tree", "Left")
  W.until_(function() return #messages > 0 end, "the slider's move back")
  check("slider: the move back to the level before the Set", messages[1].attribute .. " " .. messages[1].triggervalue,
        "Level 30")
  zoad.FreeApp()
end

-- The program's main loop runs once: every case that needs it runs in it.
W.run(function()
  on_the_screen()
  find_dialog()
  tree_and_slider()
end)

---------------------------------------------------------------- remembered

-- A home whose saved geometry is larger than the content of one window
-- allows and than the other's was.
local home = os.tmpname()
os.remove(home)
assert(os.execute("mkdir " .. quote(home)) == 0)
local saved = assert(io.open(home .. "/.corvantis", "w"))
for _, id in ipairs({"kept", "grows"}) do
  saved:write(string.format("[Persistent_Options/Window/%s]\nx=20\ny=20\nw=450\nh=500\nMaximized=0\nIconized=0\n", id))
end
saved:close()
local emulator = os.getenv("VELKARA_EMULATOR") or ""
local run = io.popen("HOME=" .. quote(home) .. " " .. emulator .. " " .. quote(arg[-1]) .. " " .. quote(arg[0]) ..
                     " remembered 2>&1")
local out = run:read("*a")
run:close()
os.execute("rm -rf " .. quote(home))
local kw, kh, tw, th, gw, gh = out:match("kept (%d+) (%d+) twin (%d+) (%d+) grows (%d+) (%d+)")
if not kw then
  wrong[#wrong + 1] = "remembered: the child run said " .. out
else
  check("remembered: the height of a window whose content cannot grow", kh, th)
  check("remembered: the size of a window whose content grows", gw .. "x" .. gh, "450x500")
end

assert(#wrong == 0, "\n" .. table.concat(wrong, "\n"))
print("every case did what the docs say")
