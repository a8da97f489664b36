-- Objects made by CreateObject in a window (for a later Append) outlive the
-- window when it is freed: their records stay, and their widgets go with
-- the window when wx deletes it at its next idle pass. Until that pass the
-- window's layout still holds the items of its freed objects; a change to
-- such an object's layout, or showing or hiding it, lays out that object
-- alone and reads nothing of the freed ones (the sanitizer build sees any
-- such read). The object's own records answer as before.
corvantis.require("velkara")
local W = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")
local errors = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/errors.lua")
local live = corvantis.allocations().total

-- Groups nested in groups: the window's layout walk goes through records
-- of every level.
local xml = [[
<application id="app">
  <window id="w" open="true">
    <vgroup id="g1"><hgroup id="g2" frame="true"><vgroup id="g3"><button>W</button></vgroup></hgroup>
      <pageview id="pv"><vgroup id="p1" title="One"><button>P</button></vgroup></pageview>
    </vgroup>
  </window>
  <window id="other" open="true"><vgroup id="og"><button>O</button></vgroup></window>
</application>]]

local function made(parent)
  zoad.CreateObject([[<hgroup id="o" frame="true"><vgroup id="oi" frame="true"><button id="ob">b</button></vgroup></hgroup>]], parent)
  zoad.CreateObject([[<button id="x">x</button>]], parent)
end

local function freeWindow()
  zoad.DoMethod("app", "RemoveWindow", "w")
  zoad.FreeObject("w")
end

-- Each change runs in the same turn as the freeing, before any idle pass.
local changes = {
  {"a member appended between InitChange and ExitChange", function()
    zoad.DoMethod("o", "InitChange")
    zoad.DoMethod("o", "Append", "x")
    zoad.DoMethod("o", "ExitChange")
  end},
  {"ExitChange alone", function()
    zoad.DoMethod("oi", "InitChange")
    zoad.DoMethod("oi", "ExitChange")
  end},
  {"a control hidden and shown", function()
    zoad.Set("x", "Hide", true)
    zoad.Set("x", "Hide", false)
  end},
  {"a group hidden and shown", function()
    zoad.Set("o", "Hide", true)
    zoad.Set("o", "Hide", false)
  end},
}

local parents = {"w", "pv", "g2"}
for _, parent in ipairs(parents) do
  for _, case in ipairs(changes) do
    local name = case[1] .. " (made in " .. parent .. ")"
    zoad.CreateApp(xml)
    corvantis.pump()
    made(parent)
    freeWindow()
    case[2]()
    -- The other window, laid out after the change, is untouched by it.
    zoad.DoMethod("og", "InitChange")
    zoad.DoMethod("og", "ExitChange")
    assert(type(zoad.Get("ob", "Width")) == "number", name .. ": the object's button does not answer")
    errors.fails('Cannot find ZOAD object "g3"!', zoad.DoMethod, "g3", "ExitChange")
    W.pumped(name)
    pcall(zoad.DoMethod, "o", "ExitChange")
    zoad.FreeApp()
    W.pump(function() return corvantis.allocations().total == live end, name .. ": host blocks left behind")
  end
end
print("objects built in a freed window: " .. #parents * #changes .. " cases")
