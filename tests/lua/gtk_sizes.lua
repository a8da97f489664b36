-- Sizes GTK takes: a change that needs more room than a widget has gets it,
-- and GTK says nothing. Each case runs in a program of its own, whose
-- standard error must hold no GTK complaint: a sortable icon column made 5
-- pixels wide (its header button got less than its frame: "Negative content
-- width", at every layout), a page view made before it had pages and put in
-- a window later, the members of a squeezed splitter pane, a data view
-- column removed under its cell's editor (wx then looks for the column). The
-- program ends once a canvas scrolled after the change (and after the
-- change is seen, where a case says how) has been painted three more times: GTK
-- has laid the window out after the change by then.
local build = assert(os.getenv("VELKARA_BUILD"), "VELKARA_BUILD is not set")
local emulator = os.getenv("VELKARA_EMULATOR") or ""

local program = [[
corvantis.require("velkara")
corvantis.brush(1, 4, 4, 0xff00ff00)
local paints = 0
corvantis.handler("Velkara", function(msg) if msg.attribute == "Paint" then paints = paints + 1 end end)
zoad.CreateApp([=[<application><window id="w" left="0" top="0" width="600" height="400"><vgroup>
%s
<scrollcanvas id="probe" notify="Paint" virtwidth="4000" virtheight="4000" autoscale="false"/>
</vgroup></window></application>]=])
local step, seen, scrolled, before, hidden = 0, 0, 0, nil, false
local function ready() %s end
local start = os.time()
corvantis.timer(10, function()
  if os.time() - start > 60 then print("not laid out again within 60 s") corvantis.quit(2) end
  -- The change is seen by asking (ready), not by waiting for a paint.
  if step == 1 then
    if not ready() then return end
  elseif paints == seen then
    return
  end
  seen = paints
  if step == 0 then
    %s
  elseif step >= 4 then
    corvantis.quit(0)
    return
  end
  step = step + 1
  scrolled = scrolled + 10
  zoad.DoMethod("probe", "Scroll", scrolled, scrolled)
end, true)
assert(corvantis.wait() == 0, "the program did not end as meant")
]]

local cases = {
  {"a data view list at FontSize 60",
   [[<hgroup><listview id="v" forcemode="dataview"><column title="A"><item>a</item></column></listview><button>b</button></hgroup>]],
   [[before = zoad.Get("v", "Height") zoad.Set("v", "FontSize", 60)]], [[return zoad.Get("v", "Height") > before]]},
  {"a data view tree at FontSize 60",
   [[<hgroup><treeview id="v"><column title="A"/><node name="r"><leaf><item>x</item></leaf></node></treeview><button>b</button></hgroup>]],
   [[before = zoad.Get("v", "Height") zoad.Set("v", "FontSize", 60)]], [[return zoad.Get("v", "Height") > before]]},
  {"an editable sortable icon column set to Width 5",
   [[<listview id="l"><column id="c0" title="Name" icon="true" sortable="true" editable="true"><item icon="1">b</item></column><column title="Size" sortable="true"><item>2</item></column></listview>]],
   [[zoad.Set("c0", "Width", 5)]]},
  {"an icon column made 3 wide",
   [[<listview id="l"><column title="Name" icon="true" sortable="true" width="3"><item icon="1">b</item></column></listview>]],
   [[]]},
  {"a data view column removed while its cell is edited",
   [[<listview id="v" forcemode="dataview"><column title="A" editable="true"><item>x</item><item>y</item></column><column title="B"><item>2</item><item>1</item></column></listview>]],
   [[zoad.DoMethod("v", "Edit", 0, 0) zoad.DoMethod("v", "RemoveColumn", 0)]]},
  {"a splitter's least pane size set far past its window",
   [[<hsplitter id="sp"><button>a</button><vgroup><button>b</button></vgroup></hsplitter>]],
   [[zoad.Set("sp", "MinPaneSize", 1e300) zoad.Set("sp", "Position", 10)]]},
  {"a page view made by CreateObject, then put in a group",
   [[<pageview id="pv"><vgroup title="A"><button>a</button></vgroup></pageview><hgroup id="right"><button>b</button></hgroup>]],
   [[zoad.CreateObject([=[<pageview id="o"><vgroup title="P"><text>t</text></vgroup></pageview>]=], "pv")
     zoad.DoMethod("right", "Prepend", "o")]]},
  {"a combo box list opened with an entry far wider than the screen",
   [[<combobox id="c"/>]],
   [[zoad.DoMethod("c", "Insert", "Bottom", string.rep("ab", 4591)) zoad.DoMethod("c", "Open")]]},
  -- (GTK cannot take the seat for a window that is not shown: "has not been
  -- made visible in GdkSeatGrabPrepareFunc".)
  {"a combo box in a hidden framed group opened",
   [[<vgroup id="g"><vgroup frame="true"><combobox id="c"><item>one</item></combobox></vgroup></vgroup><button>b</button>]],
   [[zoad.Set("g", "Hide", true) zoad.DoMethod("c", "Open")]]},
  -- A text view hidden while it glides to a line: GTK ends the scroll
  -- animation as its scrolled window is unmapped, and the text view, laid
  -- out again in a smaller font meanwhile, ended it a second time
  -- ("handler_id > 0", "updating_count > 0").
  {"a text view hidden while it scrolls, in a font made smaller",
   [[<texteditor id="t" fontsize="30"/>]],
   [[local lines = {}
     for i = 1, 600 do lines[i] = "line " .. i end
     zoad.Set("t", "Text", table.concat(lines, "\n"))
     corvantis.timer(300, function()
       zoad.DoMethod("t", "ScrollToLine", 599)
       corvantis.timer(50, function()
         zoad.Set("t", "FontSize", 6)
         zoad.Set("t", "Hide", true)
         hidden = true
       end)
     end)]], [[return hidden]]},
}

-- Keys typed into a folder requester as soon as it shows: a "/" moves the
-- chooser's focus into an entry not realised yet, which GTK must not be
-- handed the next keys ("WIDGET_REALIZED_FOR_EVENT"). The keys come from
-- the input helper of the build (none where it is not built).
local xinput = build .. "/fuzz_xinput"
local helper = io.open(xinput)
if helper then
  helper:close()
  cases[#cases + 1] = {"keys typed into a folder requester as it opens", [[<text>t</text>]],
    string.format([[corvantis.timer(300, function()
       os.execute("'%s' focus && '%s' type /tmp")
       corvantis.timer(300, function() corvantis.answer{button = "cancel"} end)
     end)
     corvantis.pathrequest("Folder")]], xinput, xinput)}
  -- A combo box's list opened while another program holds the pointer and
  -- the keyboard: GTK cannot take them for the list, and selecting its
  -- entry afterwards grabbed GTK's input for the list that never showed
  -- ("GDK_IS_WINDOW" in gtk_grab_add, then "WIDGET_REALIZED_FOR_EVENT" at
  -- each event). Once the other program lets go, keys reach the window.
  cases[#cases + 1] = {"a combo box opened while another program holds the pointer",
    [[<textentry id="s"/><combobox id="c"><item>one</item><item>two</item></combobox>]],
    string.format([[local held = os.tmpname()
       os.remove(held)
       os.execute("'%s' grab 2 '" .. held .. "' &")
       local phase = 0
       corvantis.timer(20, function(timer)
         local file = io.open(held)
         if file then file:close() end
         if phase == 0 and file then
           phase = 1
           zoad.DoMethod("c", "Open")
         elseif phase == 1 and not file then
           phase = 2
           corvantis.stoptimer(timer)
           zoad.Set("w", "ActiveObject", "s")
           os.execute("'%s' focus && '%s' type xy")
         end
       end, true)]], xinput, xinput, xinput),
    [[return zoad.Get("s", "Text") == "xy"]]}
  -- A tool tip of one word of 50,000 characters, shown under the pointer:
  -- GTK made the tip's window as wide as the word ("Native Windows wider or
  -- taller than 32767").
  cases[#cases + 1] = {"a tool tip far wider than the screen shown",
    [[<button id="b">hover</button>]],
    string.format([[zoad.Set("b", "Tooltip", string.rep("\195\169", 50000))
       os.execute(string.format("'%s' move %%d %%d", zoad.Get("b", "Left") + 10, zoad.Get("b", "Top") + 8))
       corvantis.timer(2000, function() hidden = true end)]], xinput),
    [[return hidden]]}
end

-- A splitter pane squeezed to its least height leaves the group in it less
-- than its members need: each must still get GTK's minimum ("size >= 0" in
-- GtkScrollbar, "Negative content height" in GtkFontButton and GtkScale),
-- its content cut at the pane's edge.
for _, pane in ipairs({
  {"scroll bars, a list box and a text view", [[<scrollbar/><scrollbar horiz="true"/>
     <listview forcemode="listbox"><column title="A"><item>p</item></column></listview><textview>tv</textview>]]},
  {"a font button below a button", [[<button>a</button><popfont/>]]},
  {"a slider below a font button", [[<popfont/><slider min="0" max="5"/>]]},
}) do
  cases[#cases + 1] = {pane[1] .. " in a splitter pane squeezed",
    [[<vsplitter id="sp"><vgroup>]] .. pane[2] .. [[</vgroup><vgroup><button>other</button></vgroup></vsplitter>]],
    [[zoad.Set("sp", "Position", 1)]]}
end

local dir = os.tmpname()
os.remove(dir)
assert(os.execute("mkdir " .. dir) == 0)
local failures = {}
for _, case in ipairs(cases) do
  local name, body, change = case[1], case[2], case[3]
  local f = assert(io.open(dir .. "/case.lua", "w"))
  f:write(string.format(program, body, case[4] or "return true", change))
  f:close()
  -- GTK's file chooser keeps its settings in memory: there is no session
  -- bus to reach dconf.
  local rc = os.execute(string.format("GSETTINGS_BACKEND=memory %s '%s/corvantis' %s/case.lua >%s/out 2>%s/err",
                                      emulator, build, dir, dir, dir))
  local e = assert(io.open(dir .. "/err"))
  local err = e:read("*a")
  e:close()
  local complaints = {}
  for line in err:gmatch("[^\n]+") do
    if line:find("CRITICAL") or line:find("WARNING") or line:find("wx assertion") then
      complaints[#complaints + 1] = line
    end
  end
  if rc ~= 0 then failures[#failures + 1] = name .. ": the program ended with " .. tostring(rc) .. "\n" .. err end
  if #complaints > 0 then
    failures[#failures + 1] = name .. ": " .. #complaints .. " complaints, the first: " .. complaints[1]
  end
end
os.execute("rm -rf " .. dir)
assert(#failures == 0, table.concat(failures, "\n"))
