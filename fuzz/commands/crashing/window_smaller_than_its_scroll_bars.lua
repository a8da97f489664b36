-- The application made again with a window of 300 x 250 that holds more
-- than fits: the scroll group and the scroll canvas are laid out below the
-- height of their scroll bars (GtkScrollbar "size >= 0"). The generator's
-- earlier definition (everything in two columns) showed it at 900 x 900
-- too, above the 835 pixels the window grew to as its minimum height.
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  c(2, "FreeApp")
  c(3, "CreateApp", "<application><window id=\"w\" left=\"0\" top=\"0\" width=\"300\" height=\"250\"><vgroup>" ..
    "<treeview><column title=\"A\"/><leaf><item>x</item></leaf></treeview>" ..
    "<listview><column title=\"L\"><item>m</item></column></listview>" ..
    "<scrollgroup horiz=\"true\"><vgroup><text>In the scroll group</text><button>B</button></vgroup></scrollgroup>" ..
    "<scrollcanvas virtwidth=\"400\" virtheight=\"300\"/></vgroup></window></application>")
end)
