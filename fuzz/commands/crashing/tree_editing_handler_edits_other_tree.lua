-- A tree's StartEditing message handled by a script that calls Edit of a
-- node of another tree: wx assertion (wxGtkTreeSelectionLock is not
-- reentrant); now refused (tools/fuzz_commands.sh --replay).
local c, step, later, on, BIG, BIGUTF, DEFINITION = ...
step(1, function()
  later(2, 500, function()
    on(3, "StartEditing", nil, function(m)
      c(5, "DoMethod", "tn1", "Edit")
    end)
    c(6, "DoMethod", "dn1", "Edit")
  end)
end)
