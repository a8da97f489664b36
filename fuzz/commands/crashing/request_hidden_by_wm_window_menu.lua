-- seed 666917945: 300 calls; needs wm
-- A requester open while two right clicks come, each aimed at a widget near
-- the top of the main window from the window's position, which is that of
-- its frame: the first landed on the title bar and opened the window
-- manager's window menu, the second on its Iconify. The main window went
-- with its dialogs, the requester's included, and no Escape reached it:
-- its loop never returned.
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(371, function()
  later(372, 300, function()
    c(368, "menu", "ok", 1500, 5, 5)
  end)
  later(373, 900, function()
    c(340, "menu", "ch", 444, 39, 48)
  end)
  c(382, "Request", "t", "", "|")
end)
