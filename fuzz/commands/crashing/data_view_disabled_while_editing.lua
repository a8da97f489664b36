-- A data-view tree's node name being edited, after a modal dialog during
-- which the main window was clicked, then the view disabled: GTK's
-- "invalid (NULL) class pointer", G_IS_OBJECT and GTK_IS_WIDGET criticals.
-- (Edit and Disabled alone, without the dialog before, pass.)
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  c(2, "CreateDialog", "<dialog id=\"hd1\"><vgroup><button>d</button></vgroup></dialog>", "main")
  later(3, 60, function()
    c(4, "click", "left", 50, 21, 1)
  end)
  later(5, 400, function()
    c(6, "key", "Return", "top")
  end)
  c(7, "DoMethod", "hd1", "ShowModal")
  later(8, 151, function()
    c(9, "DoMethod", "dn1", "Edit")
    later(10, 234, function()
      c(11, "Set", "tvd", "Disabled", true)
    end)
  end)
end)
