-- DoMethod and the detached-object commands refuse bad calls with their
-- exact messages, and every refused call leaves the host holding exactly
-- the memory it held before.
corvantis.require("velkara")

local ok, err = pcall(zoad.CreateObject, '<button id="x">X</button>', "nothing")
assert(not ok and err:find("Wrong usage/parameters for this command!", 1, true),
       "CreateObject without an application: " .. tostring(err))

zoad.CreateApp([[<application>
  <menu id="ctx" title="C"><item>I</item></menu>
  <window id="w"><vgroup id="root">
    <hgroup id="framed" frame="true"><button id="b1">B1</button><button id="b2">B2</button></hgroup>
    <vgroup id="inner"><button id="ctxb" contextmenu="ctx">B3</button></vgroup>
    <text id="t">T</text>
    <choice id="ch"><item>a</item></choice>
    <texteditor id="ed"/>
    <pageview id="pv"><vgroup title="One"><button>x</button></vgroup></pageview>
  </vgroup></window>
  <dialog id="dlg"><vgroup><button>OK</button></vgroup></dialog>
</application>]])

-- a free object, created once, for the attach cases
zoad.CreateObject('<button id="free">F</button>', "framed")

local cases = {
  {"unknown id", {zoad.DoMethod, "nope", "Redraw"}, 'Cannot find ZOAD object "nope"!'},
  {"unknown method", {zoad.DoMethod, "ed", "Bogus"}, 'Method "Bogus" not recognized for this class!'},
  {"a method of another class", {zoad.DoMethod, "t", "Clear"}, 'Method "Clear" not recognized for this class!'},
  {"unknown value name", {zoad.DoMethod, "ch", "Insert", "Nowhere", "x"}, 'Unknown value "Nowhere" for this tag!'},
  {"unknown name of a name slot", {zoad.DoMethod, "ed", "Insert", "x", "Sideways"},
   'Unknown value "Sideways" for this tag!'},
  {"number expected", {zoad.DoMethod, "ed", "GetLineLength", "many"}, "bad argument #3"},
  {"missing argument", {zoad.DoMethod, "ed", "Mark", 1}, "bad argument #4"},
  {"insert after an unknown object", {zoad.DoMethod, "framed", "Insert", "free", "ghost"},
   'Cannot find ZOAD object "ghost"!'},
  {"attach an unknown object", {zoad.DoMethod, "framed", "Append", "ghost"}, 'Cannot find ZOAD object "ghost"!'},
  {"attach an object inside a window", {zoad.DoMethod, "framed", "Append", "b1"},
   "This object has already been attached to a parent!"},
  {"detach a free object", {zoad.DoMethod, "framed", "Remove", "free"},
   "This object is currently not attached to a parent!"},
  {"dialog method on a window", {zoad.DoMethod, "w", "ShowModal"}, 'Method "ShowModal" not recognized for this class!'},
  {"CreateObject without parent", {zoad.CreateObject, '<button id="n">N</button>'},
   "You need to specify a parent for this object!"},
  {"CreateObject in a plain group", {zoad.CreateObject, '<button id="n">N</button>', "inner"},
   'Object "inner" is no valid parent!'},
  {"CreateObject in a button", {zoad.CreateObject, '<button id="n">N</button>', "b1"},
   'Object "b1" is no valid parent!'},
  {"CreateObject with an unknown parent", {zoad.CreateObject, '<button id="n">N</button>', "ghost"},
   'Cannot find ZOAD object "ghost"!'},
  {"CreateObject of an empty text", {zoad.CreateObject, ""}, "Wrong usage/parameters for this command!"},
  {"CreateObject of bad XML", {zoad.CreateObject, "<vgroup><button>", "framed"}, "XML declarations are not balanced!"},
  {"CreateObject with a used id", {zoad.CreateObject, '<button id="b1">N</button>', "framed"},
   'ID "b1" already used by this application!'},
  {"CreateObject of a group without widgets", {zoad.CreateObject, '<vgroup id="g"></vgroup>', "framed"},
   "Need at least one widget element per group!"},
  {"CreateDialog of a window", {zoad.CreateDialog, '<window id="xw"><vgroup><button>x</button></vgroup></window>'},
   "Wrong usage/parameters for this command!"},
  {"CreateDialog with a button as parent",
   {zoad.CreateDialog, '<dialog id="xd"><vgroup><button>x</button></vgroup></dialog>', "b1"},
   'Object "b1" is no valid parent!'},
  {"FreeObject of a button inside a window", {zoad.FreeObject, "b1"}, 'Cannot find ZOAD object "b1"!'},
  {"FreeObject of a context menu in use", {zoad.FreeObject, "ctx"}, "Cannot free object while it is still attached!"},
  {"FreeDialog of a button", {zoad.FreeDialog, "free"}, "Wrong usage/parameters for this command!"},
  {"FreeDialog with two arguments", {zoad.FreeDialog, "x", "y"}, "Too many arguments for this function!"},
  {"FreeObject with two arguments", {zoad.FreeObject, "free", "y"}, "Too many arguments for this function!"},
  {"HaveObject without id", {zoad.HaveObject}, "bad argument #1"},
}

local base = corvantis.allocations().total
for _, case in ipairs(cases) do
  local name, call, expected = case[1], case[2], case[3]
  local ok, err = pcall(unpack(call))
  assert(not ok, name .. ": succeeded")
  assert(tostring(err):find(expected, 1, true),
         string.format("%s: expected %q, got %q", name, expected, tostring(err)))
  local now = corvantis.allocations().total
  assert(now == base, string.format("%s: %d blocks left behind", name, now - base))
end

-- The refused calls changed nothing: the free object is still free and can
-- be attached once, the ids of the refused objects are free.
assert(zoad.HaveObject("n") == 0 and zoad.HaveObject("xd") == 0 and zoad.HaveObject("g") == 0)
zoad.DoMethod("framed", "Append", "free")
ok, err = pcall(zoad.DoMethod, "framed", "Append", "free")
assert(not ok and err:find("This object has already been attached to a parent!", 1, true), err)

zoad.FreeApp()
print(#cases .. " calls refused with their messages")
