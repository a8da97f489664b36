-- The application of the editing tests: a button first (it takes the
-- keyboard focus), two data-view trees and a data-view list, each with an
-- editable column and StartEditing watched.
return [[<application><window id="w" open="true"><vgroup><button id="b">B</button>
  <treeview id="t1" forcemode="Dataview" notify="StartEditing" editablenodes="true">
    <column title="A" editable="true"/>
    <node id="n1" name="Root"><leaf id="l1"><item>x</item></leaf></node>
  </treeview>
  <treeview id="t2" forcemode="Dataview" notify="StartEditing" editablenodes="true">
    <column title="A" editable="true"/>
    <node id="n2" name="Other"><leaf id="l2"><item>y</item></leaf></node>
  </treeview>
  <listview id="dl" notify="StartEditing">
    <column title="T" editable="true"><item>a</item><item>b</item></column>
    <column checkbox="true"><item>on</item><item>off</item></column>
  </listview>
</vgroup></window></application>]]
