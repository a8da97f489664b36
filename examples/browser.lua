-- A tree beside a text view, with a splitter between them: choosing an
-- entry shows its notes. Nodes and leaves come from the XML and from the
-- script.
--
--   ./run examples/browser.lua      pick entries, drag the splitter
--   ./run examples/browser.lua 3    ends by itself after three seconds
corvantis.require("velkara")

local notes = {
  fruit = "Fruit: the sweet part of a plant that holds its seeds.",
  apple = "Apple: keeps for months in a cool cellar.",
  pear = "Pear: ripens after it is picked.",
  veg = "Vegetables: every other part of a plant that is eaten.",
  kale = "Kale: gets sweeter after a frost.",
}

zoad.CreateApp([[
<application id="app">
  <window id="win" title="Garden notes" notify="CloseRequest">
    <vgroup>
      <hsplitter id="split">
        <treeview id="tree" width="160" height="200" notify="Active">
          <column title="Plant"/>
          <node id="fruit" name="Fruit">
            <leaf id="apple"><item>Apple</item></leaf>
            <leaf id="pear"><item>Pear</item></leaf>
          </node>
          <node id="veg" name="Vegetables">
            <leaf id="kale"><item>Kale</item></leaf>
          </node>
        </treeview>
        <textview id="notes">Choose a plant on the left.</textview>
      </hsplitter>
      <text id="path">Nothing chosen</text>
    </vgroup>
  </window>
</application>]])

-- Entries made by the script: a node under the root at its end, and a leaf
-- in it. The leaf's text is one string per column.
zoad.DoMethod("tree", "InsertNode", "herbs", "Root", "Tail", "Herbs")
zoad.DoMethod("tree", "InsertLeaf", "basil", "herbs", "Tail", "Basil")
notes.herbs = "Herbs: leaves for the kitchen."
notes.basil = "Basil: wants sun and warmth."
zoad.DoMethod("tree", "Open", "Root", 1)  -- 1: every node below opens too
zoad.Set("split", "Position", 160)

-- Get gives the active entry's id ("Off" when none is active). The
-- notification's triggervalue is the active entry's name: a node's name, and
-- "(none)" for a leaf, whose texts are its column items.
local function show()
  local id = zoad.Get("tree", "Active")
  zoad.Set("notes", "Text", notes[id] or "No notes.")
  zoad.Set("path", "Text", "Chosen: " .. id)
end

corvantis.handler("Velkara", function(msg)
  if msg.attribute == "Active" then
    show()
  elseif msg.attribute == "CloseRequest" then
    corvantis.quit(0)
  end
end)

zoad.Set("tree", "Active", "apple")  -- notifies like a click would

local seconds = tonumber(arg and arg[1])
if seconds then
  local order, n = {"pear", "kale", "basil", "apple"}, 0
  corvantis.timer(400, function()
    n = n % #order + 1
    zoad.Set("tree", "Active", order[n])
  end, true)
  corvantis.timer(math.floor(seconds * 1000), function() corvantis.quit(0) end)
end
local code = corvantis.wait()
zoad.FreeApp()
print("the browser ended with code " .. code)
