-- A display's menu bar with an empty menu title and an empty item label:
-- wx assertions (menucmn.cpp, stockitem.cpp).
local c, step, later, on, BIG, BIGUTF, DEFINITION, first = ...
step(1, function()
  c(2, "make", "d1", "display", {["menu"] = {[1] = {[1] = {["label"] = ""}, ["title"] = ""}}})
  c(3, "use", "d1", "menu", {[1] = {[1] = {["label"] = "x"}, ["title"] = ""}})
  c(4, "use", "d1", "menu", {[1] = {[1] = {["label"] = ""}, ["title"] = "T"}})
end)
