-- Detached objects and dialogs in the stand-in host: objects made by
-- CreateObject move in and out of groups, dialogs made by CreateDialog run
-- modally and are freed by EndModal as asked, and every object freed gives
-- back all its memory; failed allocations inside CreateObject, CreateDialog
-- and an attaching method leave nothing behind.
corvantis.require("velkara")

local app = [[<application>
  <window id="w"><vgroup id="root">
    <hgroup id="g1" frame="true"><button id="b1">B1</button></hgroup>
    <vgroup id="g2" frame="true"><button id="b2">B2</button></vgroup>
  </vgroup></window>
</application>]]
zoad.CreateApp(app)
local base = corvantis.allocations().total

-- a button: created, attached, moved, detached, freed
zoad.CreateObject('<button id="nb">New</button>', "g1")
assert(zoad.HaveObject("nb") == 1)
zoad.DoMethod("g1", "InitChange")
zoad.DoMethod("g1", "Append", "nb")
zoad.DoMethod("g1", "ExitChange")
zoad.DoMethod("g1", "Remove", "nb")
zoad.DoMethod("g2", "Prepend", "nb")
local ok, err = pcall(zoad.FreeObject, "nb")
assert(not ok and err:find("Cannot free object while it is still attached!", 1, true), err)
zoad.DoMethod("g2", "Remove", "nb")
zoad.FreeObject("nb")
assert(zoad.HaveObject("nb") == 0)
assert(corvantis.allocations().total == base, "a freed button gives back its memory")

-- a button of the window itself, detached and freed
zoad.DoMethod("g1", "Remove", "b1")
zoad.DoMethod("g2", "Insert", "b1", "b2")
zoad.DoMethod("g2", "Remove", "b1")
local before = corvantis.allocations().total
zoad.FreeObject("b1")
assert(zoad.HaveObject("b1") == 0)
assert(corvantis.allocations().total < before, "the window's button gave back its memory")
base = corvantis.allocations().total

-- a framed group with its children, attached to a window's root group
zoad.CreateObject('<vgroup id="ng" frame="true"><button id="inner">I</button></vgroup>', "g2")
zoad.DoMethod("root", "Append", "ng")
zoad.DoMethod("root", "ExitChange", 1)
zoad.DoMethod("root", "Remove", "ng")
zoad.FreeObject("ng")
assert(zoad.HaveObject("inner") == 0, "the group's children go with it")

-- menus need no parent; a menu used as a context menu cannot be freed
zoad.CreateObject('<menu id="m" title="M"><item id="mi">I</item></menu>')
zoad.CreateObject('<button id="cb" contextmenu="m">C</button>', "g1")
ok, err = pcall(zoad.FreeObject, "m")
assert(not ok and err:find("Cannot free object while it is still attached!", 1, true), err)
zoad.FreeObject("cb")
zoad.FreeObject("m")
zoad.CreateObject('<accelerator id="acc"><item mod="Ctrl">a</item></accelerator>')
zoad.FreeObject("acc")

-- a window made by CreateObject is not added to the application
zoad.CreateObject('<window id="w2"><vgroup><button>x</button></vgroup></window>', "w")
zoad.FreeObject("w2")
assert(corvantis.allocations().total == base, "every detached object gave back its memory")

-- dialogs: EndModal with a second argument keeps the dialog, without one it
-- is freed once its ShowModal returns
zoad.CreateDialog('<dialog id="d"><vgroup><button>OK</button></vgroup></dialog>', "w")
corvantis.timer(20, function() zoad.DoMethod("d", "EndModal", 7, 1) end)
assert(zoad.DoMethod("d", "ShowModal") == 7)
assert(zoad.HaveObject("d") == 1, "EndModal (7, 1) keeps the dialog")
corvantis.timer(20, function()
  -- the dialog runs modally: it cannot be freed now
  local ok, err = pcall(zoad.FreeDialog, "d")
  assert(not ok and err:find("Cannot free object while it is still attached!", 1, true), err)
  local ok2, err2 = pcall(zoad.DoMethod, "d", "ShowModal")
  assert(not ok2 and err2:find("Wrong usage/parameters for this command!", 1, true), err2)
  zoad.DoMethod("d", "EndModal", 3)
end)
assert(zoad.DoMethod("d", "ShowModal") == 3)
assert(zoad.HaveObject("d") == 0, "EndModal (3) frees the dialog after its ShowModal")
assert(corvantis.allocations().total == base, "a freed dialog gives back its memory")

-- EndModal frees a dialog with the objects the script attached inside it
-- (a group with a button of its own attached to it), whether it ends the
-- dialog's ShowModal or comes while none runs; the id is free again after
local endings = {
  {"ending its ShowModal", function()
    corvantis.timer(20, function() zoad.DoMethod("da", "EndModal", 4) end)
    assert(zoad.DoMethod("da", "ShowModal") == 4)
  end},
  {"while no ShowModal runs", function() zoad.DoMethod("da", "EndModal", 4) end},
}
for _, case in ipairs(endings) do
  for round = 1, 2 do
    zoad.CreateDialog('<dialog id="da"><vgroup id="dag" frame="true"><button>OK</button></vgroup></dialog>', "w")
    zoad.CreateObject('<vgroup id="ag" frame="true"><button id="ab">A</button></vgroup>', "dag")
    zoad.DoMethod("dag", "Append", "ag")
    zoad.CreateObject('<button id="ab2">A2</button>', "ag")
    zoad.DoMethod("ag", "Append", "ab2")
    case[2]()
    for _, id in ipairs({"da", "dag", "ag", "ab", "ab2"}) do
      assert(zoad.HaveObject(id) == 0, case[1] .. ": EndModal (4) freed " .. id)
    end
    assert(corvantis.allocations().total == base, case[1] .. ": the dialog and what was attached gave back their memory")
  end
end

-- while a dialog runs modally, the application can be neither freed nor
-- replaced from a handler: the dialog's modal loop is still on the stack
zoad.CreateDialog('<dialog id="dm"><vgroup><button>OK</button></vgroup></dialog>', "w")
local refusals = {}
corvantis.timer(20, function()
  local okf, errf = pcall(zoad.FreeApp)
  refusals[#refusals + 1] = not okf and errf
  local okc, errc = pcall(zoad.CreateApp, '<application><window><vgroup><button>x</button></vgroup></window></application>')
  refusals[#refusals + 1] = not okc and errc
  zoad.DoMethod("dm", "EndModal", 5)
end)
assert(zoad.DoMethod("dm", "ShowModal") == 5)
for i = 1, 2 do
  assert(refusals[i] and refusals[i]:find("Cannot free object while it is still attached!", 1, true),
         tostring(refusals[i]))
end
assert(zoad.HaveObject("w") == 1, "the application outlived the refused calls")
assert(corvantis.allocations().total == base, "the refused calls and the dialog left nothing behind")

-- FreeDialog takes a dialog out of the application and frees it
zoad.CreateDialog('<dialog id="d2" parent="w"><vgroup><button>OK</button></vgroup></dialog>', "g1")
zoad.FreeDialog("d2")
ok, err = pcall(zoad.FreeDialog, "d2")
assert(not ok and err:find('Cannot find ZOAD object "d2"!', 1, true), err)
assert(corvantis.allocations().total == base)

-- every allocation may fail: nothing is left behind, and the call succeeds
-- once enough memory is there
local failing = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/failing.lua")
local sweep = failing.sweep

local total = 0
total = total + sweep("CreateObject", function()
  zoad.CreateObject('<hgroup id="sg" frame="true"><button id="s1">A</button><choice><item>x</item></choice></hgroup>', "g2")
end, function() zoad.FreeObject("sg") end)
total = total + sweep("CreateDialog", function()
  zoad.CreateDialog('<dialog id="sd"><vgroup><button>OK</button><textentry>t</textentry></vgroup></dialog>', "w")
end, function() zoad.FreeDialog("sd") end)
-- detaching a window's own button needs a node of the detached list: when
-- that allocation fails the button stays where it was
corvantis.failalloc(1)
ok, err = pcall(zoad.DoMethod, "g2", "Remove", "b2")
corvantis.failalloc()
assert(not ok and err:find("memory", 1, true), tostring(err))
ok, err = pcall(zoad.DoMethod, "g2", "Append", "b2")
assert(not ok and err:find("This object has already been attached to a parent!", 1, true), err)
zoad.DoMethod("g2", "Remove", "b2")
zoad.DoMethod("g2", "Append", "b2")

zoad.FreeApp()
print(total .. " failed allocations, none left anything behind")
