-- Widgets and an application with context menus, freed after wait() has
-- ended: the loop's end destroys the windows (the records forget their
-- widgets), and FreeApp must still know that the context-menu pairs hold
-- menus, not strings of its own to free. The host aborts on a free of a
-- block it never gave out, and exits 3 on a block left behind.
corvantis.require("velkara")

local xml = [[
<application contextmenu="appmenu">
  <menu id="rowmenu" title="Row"><item id="open">Open</item></menu>
  <menu id="appmenu" title="App"><item>About</item></menu>
  <window id="w" title="Menus">
    <vgroup>
      <listview id="l" contextmenu="rowmenu">
        <column title="A"><item>a</item></column><column title="B"><item>b</item></column>
      </listview>
      <button id="b" contextmenu="rowmenu">B</button>
    </vgroup>
  </window>
</application>]]

local base = corvantis.allocations().total
zoad.CreateApp(xml)
corvantis.timer(10, function() corvantis.quit(0) end)
assert(corvantis.wait() == 0)
zoad.FreeApp()
assert(corvantis.allocations().total == base, "blocks left behind")
