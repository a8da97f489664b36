-- A tree's StartEditing message, asked by the script's Edit of a node,
-- handled by a script that pastes into a text entry: the Paste waits for the
-- clipboard in a loop in which the tree is drawn, which frees the path GTK
-- was opening the cell with (heap-use-after-free in GTK's start of the edit,
-- under wxDataViewCtrl::EditItem); now the cell stays closed
-- (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(150, function()
  on(154, "StartEditing", 2, function(m)
    c(158, "DoMethod", "name", "Paste")
  end)
end)
step(207, function()
  c(215, "DoMethod", "n2", "Edit")
end)
