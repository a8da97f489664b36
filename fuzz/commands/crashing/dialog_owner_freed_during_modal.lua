-- The dialog a modal dialog belongs to freed from a timer while the modal
-- one runs: the modal dialog is deleted inside its own ShowModal (GTK: its
-- window used after it was destroyed; tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(170, function()
  c(172, "CreateDialog", "<dialog id=\"d10\"><vgroup><button>d</button></vgroup></dialog>", "dlg")
  later(155, 278, function()
    c(156, "FreeDialog", "dlg")
  end)
  c(178, "DoMethod", "d10", "ShowModal")
end)
