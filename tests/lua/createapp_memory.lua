-- Every host allocation that CreateApp makes may fail: the allocation that
-- fails is moved one further each round until CreateApp succeeds. Each
-- failure reports no memory and leaves the host holding exactly what it
-- held before; the definition covers menus with radio runs, submenus and
-- separators, an accelerator, context menus, nested and framed groups, a
-- page view, a splitter whose children get wrapped, a column group and a
-- window that names a parent.
corvantis.require("velkara")

local xml = [[
<application contextmenu="ctx">
  <menubar id="mb">
    <menu title="_File">
      <item id="open" shortcut="Ctrl+O">_Open</item>
      <menu title="Recent"><item>a</item><item>b</item></menu>
      <item></item>
      <item type="radio">One</item><item type="radio">Two</item>
      <item id="quit" shortcut="Q">_Quit</item>
    </menu>
  </menubar>
  <menu id="ctx" title="Context"><item id="cut">Cut</item><item type="toggle">Bold</item></menu>
  <accelerator id="acc"><item id="k1" mod="Ctrl">a</item><item mod="Shift">F2</item></accelerator>
  <window id="main" title="Memory" menubar="mb" accelerator="acc" notify="CloseRequest" defaultobject="ok">
    <vgroup>
      <hgroup frame="true" frametitle="Frame">
        <button id="ok" contextmenu="ctx">OK</button><button>Cancel</button>
      </hgroup>
      <colgroup columns="2"><label>A</label><textentry id="t" advanceoncr="true">x</textentry>
        <label>B</label><checkbox id="cb">c</checkbox></colgroup>
      <pageview>
        <vgroup title="One"><slider id="s" notify="Level"/></vgroup>
        <vgroup title="Two"><progressbar/></vgroup>
      </pageview>
      <hsplitter><button>L</button><vgroup><button>R</button></vgroup></hsplitter>
      <hgroup><choice><item>x</item><item>y</item></choice><radio><item>p</item><item>q</item></radio></hgroup>
    </vgroup>
  </window>
  <window id="second" parent="main"><vgroup><text>Second</text></vgroup></window>
</application>]]

local failing = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/failing.lua")
local failures = failing.sweep("CreateApp", function() zoad.CreateApp(xml) end, zoad.FreeApp)
assert(failures > 50, "the sweep covered only " .. failures .. " allocations")
print(failures .. " failed allocations, none left anything behind")
