-- CreateApp and FreeApp in the stand-in host: each definition of the table
-- fails with its exact message, and after every failure (and after FreeApp)
-- the host holds exactly the memory it held before.
corvantis.require("velkara")

local function app(body) return "<application>" .. body .. "</application>" end
local function win(inner, attrs) return "<window " .. (attrs or "") .. ">" .. inner .. "</window>" end
local ok1 = "<vgroup><button>OK</button></vgroup>"

local cases = {
  -- the application commands
  {"only a dialog", app('<dialog id="d">' .. ok1 .. "</dialog>"), "Need at least one <window> element!"},
  {"empty menu", app('<menu title="M"></menu>' .. win(ok1)), "Menubar needs at least one <menu> element!"},
  {"empty menu bar", app('<menubar id="mb"></menubar>' .. win(ok1)),
   "Menubar needs at least one <menu> element!"},
  {"parent not found", app(win(ok1, 'id="a" parent="nope"')), 'Cannot find ZOAD object "nope"!'},
  {"self parent", app(win(ok1, 'id="a" parent="a"')), 'Object "a" is no valid parent!'},
  {"button as parent",
   app(win('<vgroup><button id="b">B</button></vgroup>', 'id="a"') .. win(ok1, 'id="c" parent="b"')),
   'Object "b" is no valid parent!'},
  {"parent cycle", app(win(ok1, 'id="main"') .. win(ok1, 'id="a" parent="b"') .. win(ok1, 'id="b" parent="a"')),
   "is no valid parent!"},
  -- windows and groups
  {"window without group", app("<window></window>"), "Need at least one group element inside <window>!"},
  {"group without widget", app(win("<vgroup></vgroup>")), "Need at least one widget element per group!"},
  {"nested group without widget", app(win("<vgroup><hgroup></hgroup></vgroup>")),
   "Need at least one widget element per group!"},
  {"two root groups", app(win(ok1 .. ok1)), "Root element of window must be just a single group!"},
  {"colgroup without columns", app(win("<vgroup><colgroup><button>A</button></colgroup></vgroup>")),
   "<colgroup> does not defined any columns!"},
  {"colgroup unbalanced",
   app(win('<vgroup><colgroup columns="2"><button>A</button><button>B</button><button>C</button></colgroup></vgroup>')),
   "<colgroup> is not balanced!"},
  {"splitter with three children",
   app(win("<vgroup><hsplitter><button>A</button><button>B</button><button>C</button></hsplitter></vgroup>")),
   "Splitter widget needs exactly two children!"},
  {"splitter with one child", app(win("<vgroup><vsplitter><button>A</button></vsplitter></vgroup>")),
   "Splitter widget needs exactly two children!"},
  {"toolbar not first", app(win('<vgroup><button>A</button><toolbar><button>T</button></toolbar></vgroup>')),
   "<toolbar> must always be the first element of the window's root group!"},
  {"toolbar in an inner group", app(win('<vgroup><vgroup><toolbar><button>T</button></toolbar></vgroup></vgroup>')),
   "<toolbar> must always be the first element of the window's root group!"},
  {"status bar not last", app(win('<vgroup><statusbar><item>S</item></statusbar><button>A</button></vgroup>')),
   "<statusbar> must always be the last element of the window's root group!"},
  {"status bar in an inner group",
   app(win('<vgroup><hgroup><button>A</button><statusbar><item>S</item></statusbar></hgroup></vgroup>')),
   "<statusbar> must always be the last element of the window's root group!"},
  -- menu bar, accelerator and context menu references
  {"menubar not found", app(win(ok1, 'menubar="mb"')), 'Cannot find ZOAD object "mb"!'},
  {"menubar names a menu", app('<menu id="m" title="M"><item>I</item></menu>' .. win(ok1, 'menubar="m"')),
   'ZOAD object "m" is not a <menubar> instance!'},
  {"menubar used twice",
   app('<menubar id="mb"><menu title="M"><item>I</item></menu></menubar>' .. win(ok1, 'menubar="mb"') ..
       win(ok1, 'menubar="mb"')),
   'Menubar object "mb" has already been used!'},
  {"accelerator not found", app(win(ok1, 'accelerator="acc"')), 'Cannot find ZOAD object "acc"!'},
  {"accelerator names a menu bar",
   app('<menubar id="mb"><menu title="M"><item>I</item></menu></menubar>' .. win(ok1, 'accelerator="mb"')),
   'ZOAD object "mb" is not an <accelerator> instance!'},
  {"accelerator used twice",
   app('<accelerator id="acc"><item mod="Ctrl">a</item></accelerator>' .. win(ok1, 'accelerator="acc"') ..
       win(ok1, 'accelerator="acc"')),
   'Accelerator object "acc" has already been used!'},
  {"context menu not found", app(win('<vgroup><button contextmenu="cm">A</button></vgroup>')),
   'Cannot find ZOAD object "cm"!'},
  {"context menu names a menu bar in use",
   app('<menubar id="mb"><menu title="M"><item>I</item></menu></menubar>' ..
       win('<vgroup><button contextmenu="mb">A</button></vgroup>', 'menubar="mb"')),
   'Menubar object "mb" has already been used!'},
  {"context menu names an item",
   app('<menu id="m" title="M"><item id="i">I</item></menu>' ..
       win('<vgroup><button contextmenu="i">A</button></vgroup>')),
   'ZOAD object "i" is not a <menu> instance!'},
  {"context menu inside a menu bar",
   app('<menubar id="mb"><menu id="inbar" title="M"><item>I</item></menu></menubar>' ..
       win('<vgroup><button contextmenu="inbar">A</button></vgroup>', 'menubar="mb"')),
   "Error building context menu!"},
  {"application context menu inside a menu bar",
   '<application contextmenu="inbar"><menubar id="mb"><menu id="inbar" title="M"><item>I</item></menu></menubar>' ..
       win(ok1, 'menubar="mb"') .. "</application>",
   "Error building context menu!"},
  {"default object not found", app(win(ok1, 'defaultobject="nothing"')), 'Cannot find ZOAD object "nothing"!'},
  -- list formats: refused configurations, and a format that would not fit
  -- its 255 characters
  {"list column with check box and sortable",
   app(win('<vgroup><listview><column checkbox="true" sortable="true"><item>a</item></column></listview></vgroup>')),
   "Invalid listview configuration!"},
  {"list format too long",
   app(win("<vgroup><listview>" .. string.rep('<column align="right"><item>a</item></column>', 30) ..
           "</listview></vgroup>")),
   "Too many columns!"},
  {"parse error", app(win("<vgroup><bogus/></vgroup>")), "Unknown element <bogus>"},
}

local base = corvantis.allocations().total
for _, case in ipairs(cases) do
  local name, xml, expected = case[1], case[2], case[3]
  local ok, err = pcall(zoad.CreateApp, xml)
  assert(not ok, name .. ": CreateApp succeeded")
  assert(tostring(err):find(expected, 1, true),
         string.format("%s: expected %q, got %q", name, expected, tostring(err)))
  local now = corvantis.allocations().total
  assert(now == base, string.format("%s: %d blocks left behind", name, now - base))
end

-- A failed CreateApp leaves nothing behind for the next one, which parses
-- from an empty element stack: a definition that failed half way through
-- its XML does not leave its open elements to the next parse.
pcall(zoad.CreateApp, "<application><window><vgroup><button>A</button>")
zoad.CreateApp(app(win(ok1, 'id="after"')))
zoad.FreeApp()
assert(corvantis.allocations().total == base, "CreateApp after a failed one")

-- FreeApp twice succeeds both times.
zoad.CreateApp(app(win(ok1)))
zoad.FreeApp()
zoad.FreeApp()
assert(corvantis.allocations().total == base)

-- A second CreateApp replaces the first completely: the ids of the first are
-- free again.
zoad.CreateApp(app('<menu id="m" title="M"><item>I</item></menu>' .. win(ok1, 'id="w"')))
zoad.CreateApp(app('<menu id="m" title="M"><item>I</item></menu>' .. win(ok1, 'id="w"')))
zoad.FreeApp()
assert(corvantis.allocations().total == base, "second CreateApp")

print(#cases .. " definitions refused with their messages")
