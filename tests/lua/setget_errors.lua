-- Set and Get refuse bad input with the system's messages: unknown objects
-- and attributes, rows of the wrong kind, unknown value names, multi-line
-- strings, bad colours, context menus that are not free menus, missing
-- brushes. A Set that fails in one pair applies none of its pairs, and no
-- refusal leaves host memory behind.
corvantis.require("velkara")

local xml = [[
<application>
  <menubar id="mb"><menu id="file" title="File"><item id="quit">Quit</item></menu></menubar>
  <menu id="ctx" title="Context"><item>Copy</item></menu>
  <window id="main" title="Errors" menubar="mb">
    <vgroup>
      <button id="ok">OK</button>
      <text id="tx">Text</text>
      <popcolor id="pc"/>
      <image id="img" brush="3"/>
      <choice id="ch"><item>a</item><item>b</item></choice>
      <pageview id="pv"><vgroup title="One"><button>1</button></vgroup></pageview>
    </vgroup>
  </window>
  <dialog id="dlg"><vgroup><button>D</button></vgroup></dialog>
</application>]]

corvantis.brush(3, 2, 2, 0xFF000000)
local base = corvantis.allocations().total
zoad.CreateApp(xml)
local held = corvantis.allocations().total

local tab, nl, cr = string.char(9), string.char(10), string.char(13)
-- {description, function, arguments..., expected message}
local cases = {
  {"Set on an unknown id", zoad.Set, {"nope", "Disabled", 1}, 'Cannot find ZOAD object "nope"!'},
  {"Get on an unknown id", zoad.Get, {"nope", "Disabled"}, 'Cannot find ZOAD object "nope"!'},
  {"unknown attribute", zoad.Set, {"ok", "Bogus", 1}, 'Attribute "Bogus" not recognized for this class!'},
  {"unknown attribute to Get", zoad.Get, {"ok", "Bogus"}, 'Attribute "Bogus" not recognized for this class!'},
  {"Get-only attribute", zoad.Set, {"pv", "Pages", 2}, 'Attribute "Pages" not recognized for this class!'},
  {"XML-only attribute", zoad.Set, {"quit", "Type", "Toggle"}, 'Attribute "Type" not recognized for this class!'},
  {"Set-only attribute", zoad.Get, {"img", "Brush"}, 'Attribute "Brush" not recognized for this class!'},
  {"own-class-only row on a dialog", zoad.Set, {"dlg", "Activate", 1},
   'Attribute "Activate" not recognized for this class!'},
  {"another class's attribute", zoad.Set, {"ok", "Level", 3}, 'Attribute "Level" not recognized for this class!'},
  {"unknown name", zoad.Set, {"tx", "Align", "Middle"}, 'Unknown value "Middle" for this tag!'},
  {"unknown number-or-name", zoad.Set, {"ch", "Active", "Sideways"}, 'Unknown value "Sideways" for this tag!'},
  {"unknown flag", zoad.Set, {"ok", "FontStyle", "Bold;Heavy"}, 'Unknown value "Heavy" for this tag!'},
  {"empty flag item", zoad.Set, {"ok", "FontStyle", "Bold;;Italic"}, 'Unknown value "" for this tag!'},
  {"line feed", zoad.Set, {"main", "Title", "a" .. nl .. "b"}, "Invalid characters used in string parameter!"},
  {"carriage return", zoad.Set, {"ok", "Text", "a" .. cr}, "Invalid characters used in string parameter!"},
  {"tab", zoad.Set, {"main", "Title", tab}, "Invalid characters used in string parameter!"},
  {"font name that ends a style sheet string", zoad.Set, {"ok", "FontName", 'x"; background-color: red; font-family: "y'},
   "Invalid characters used in string parameter!"},
  {"font name with a line break", zoad.Set, {"ok", "FontName", "Sans" .. nl}, "Invalid characters used in string parameter!"},
  {"negative colour", zoad.Set, {"pc", "RGB", -1}, "Invalid color specification!"},
  {"colour too large", zoad.Set, {"pc", "RGB", 0x1000000}, "Invalid color specification!"},
  {"colour name", zoad.Set, {"pc", "RGB", "green"}, "Invalid color specification!"},
  {"fractional colour", zoad.Set, {"pc", "RGB", 1.5}, "Invalid color specification!"},
  {"colour table", zoad.Set, {"pc", "RGB", {}}, "Invalid color specification!"},
  {"context menu is a menu bar", zoad.Set, {"ok", "ContextMenu", "mb"}, 'ZOAD object "mb" is not a <menu> instance!'},
  {"context menu is a button", zoad.Set, {"ok", "ContextMenu", "ok"}, 'ZOAD object "ok" is not a <menu> instance!'},
  {"context menu not found", zoad.Set, {"ok", "ContextMenu", "nope"}, 'Cannot find ZOAD object "nope"!'},
  {"context menu inside a menu bar", zoad.Set, {"ok", "ContextMenu", "file"}, "Error building context menu!"},
  {"default object not found", zoad.Set, {"main", "DefaultObject", "nope"}, 'Cannot find ZOAD object "nope"!'},
  {"active object not found", zoad.Set, {"main", "ActiveObject", "nope"}, 'Cannot find ZOAD object "nope"!'},
  {"missing brush", zoad.Set, {"img", "Brush", 99}, "Error obtaining graphics data from brush 99!"},
  {"later pair fails", zoad.Set, {"ok", "Disabled", 1, "Tooltip", "kept?", "Bogus", 1},
   'Attribute "Bogus" not recognized for this class!'},
  {"later string fails", zoad.Set, {"ok", "Tooltip", "x", "Text", "a" .. nl}, "Invalid characters used in string parameter!"},
}

for _, c in ipairs(cases) do
  local name, f, args, expected = c[1], c[2], c[3], c[4]
  local ok, err = pcall(f, unpack(args))
  assert(not ok, name .. ": succeeded")
  assert(tostring(err) == expected, string.format("%s: expected %q, got %q", name, expected, tostring(err)))
  local now = corvantis.allocations().total
  assert(now == held, string.format("%s: %d blocks more than before", name, now - held))
end

-- Nothing of a failed Set was applied.
assert(zoad.Get("ok", "Disabled") == 0, "the pairs before the failing one were applied")
assert(zoad.Get("ok", "Text") == "OK")
assert(zoad.Get("main", "Title") == "Errors")
-- String results live in each object's own buffer from now on.
held = corvantis.allocations().total

-- Values that are not of the row's kind.
for _, args in ipairs({{"ok", "Disabled", "yes"}, {"ok", "Tooltip", {}}, {"ok", "Disabled"}, {1}}) do
  local ok = pcall(zoad.Set, unpack(args))
  assert(not ok, "Set(" .. table.concat(args, ",", 1, math.min(#args, 2)) .. ", ...) succeeded")
  assert(corvantis.allocations().total == held, tostring(args[2]) .. ": " .. (corvantis.allocations().total - held))
end

-- More pairs than one call takes.
local many = {"ok"}
for _ = 1, 65 do
  many[#many + 1] = "Disabled"
  many[#many + 1] = 0
end
assert(not pcall(zoad.Set, unpack(many)), "65 pairs were taken")
many[#many] = nil
many[#many] = nil
zoad.Set(unpack(many))

-- A second pair of the same attribute wins; both are applied in order.
zoad.Set("ok", "Tooltip", "first", "Tooltip", "second")
assert(zoad.Get("ok", "Tooltip") == "second")

-- Names are matched without regard to case.
zoad.Set("OK", "disabled", 1, "TOOLTIP", "cased")
assert(zoad.Get("ok", "DISABLED") == 1 and zoad.Get("ok", "tooltip") == "cased")

-- Get of a number-or-name attribute whose value has no name gives the number.
zoad.Set("ok", "FontSize", 13)
assert(zoad.Get("ok", "FontSize") == 13)

zoad.FreeApp()
assert(corvantis.allocations().total == base,
       string.format("%d blocks left after FreeApp", corvantis.allocations().total - base))
print(#cases .. " refusals with their messages")
