-- Pointers and menu bars of display frames from a script: made, set, read
-- and changed through the plug-in's exports; a chosen item reaches the
-- display handler as a "menu" event; tables of the wrong shape and bad
-- arguments get clear errors and leave nothing behind.
local source = os.getenv("VELKARA_SOURCE") or "../.."
local errors = dofile(source .. "/tests/lua/lib/errors.lua")
local xtest = "python3 " .. source .. "/tests/lua/lib/xtest.py"
corvantis.require("velkara")
local base = corvantis.allocations().total

local fails = errors.fails

local title = "pointers and menus"
local d = corvantis.display{width = 120, height = 90, title = title, noquit = true}

-- ---------------------------------------------------------------- pointers
local pixels = {}
for i = 1, 16 * 16 do pixels[i] = (i % 2 == 0) and 0xffff0000 or 0x80000000 end
local p = corvantis.pointer(16, 16, pixels, 3, 4)
assert(select(1, p:size()) == 16)
local solid = corvantis.pointer(256, 256, 0xff00ff00)
fails("a pointer is 1 to 256 pixels on each side, not 257 x 16", corvantis.pointer, 257, 16, 0xff000000)
fails("a pointer is 1 to 256 pixels on each side, not 0 x 0", corvantis.pointer, 0, 0, 0xff000000)
fails("a 4x4 image needs 16 pixels, the array has 3", corvantis.pointer, 4, 4, {1, 2, 3})
fails("pixel 2 must be a whole number", corvantis.pointer, 1, 2, {1, "x"})
fails("the hot spot 16, 0 lies outside the 16 x 16 pointer", corvantis.pointer, 16, 16, 0, 16, 0)
d:pointer(p)
d:showpointer(false)
d:showpointer(true)
d:pointer("busy")
d:pointer("arrow")
d:pointer(solid)
d:movepointer(10, 10)
local x, y = d:mouse()
fails("\"arrow\", \"busy\" or a pointer expected", d.pointer, d, "hand")
fails("\"arrow\", \"busy\" or a pointer expected", d.pointer, d, d)
assert(solid:free() == true and solid:free() == false, "free says whether the pointer was live")
fails("the pointer is freed", d.pointer, d, solid)
d:showpointer(true)  -- the freed pointer was the last one set: nothing is shown from it

-- ---------------------------------------------------------------- menus
local open = {label = "Open", key = "O", id = "open"}
local grid = {label = "Grid", toggle = true, checked = true}
local small = {label = "Small", radio = true, checked = true}
local large = {label = "Large", radio = true}
local never = {label = "Never", disabled = true}
local bar = {
  {title = "File", open, {label = "Reload", key = "F5"}, "-",
   {title = "Recent", {label = "one"}, {label = "two"}}, {label = "Quit", key = "Q"}},
  {title = "View", grid, "-", small, large, never},
}
d:menu(bar)
local function state(item) return table.concat({tostring(select(1, d:menustate(item))), tostring(select(2, d:menustate(item)))}, " ") end
assert(state(grid) == "true false", state(grid))
assert(state(small) == "true false" and state(large) == "false false")
assert(state(never) == "false true")
assert(state("open") == "false false", "items are found by id")
assert(select(1, d:menustate(grid, {checked = false})) == false)
local checked, disabled = d:menustate(large, {checked = true, disabled = true})
assert(checked and disabled)
assert(state(small) == "false false", "checking a radio item clears the others")
d:menustate(large, {disabled = false})
assert(state(large) == "true false")
fails("the item is not in the display's menu", d.menustate, d, {label = "Open"})
fails("the item is not in the display's menu", d.menustate, d, "nothing")
fails("checked must be true or false", d.menustate, d, grid, {checked = 1})

-- Tables of the wrong shape: the error names the entry; the bar stays.
local selfish = {title = "Loop"}
selfish[1] = selfish
local shapes = {
  {"a menu bar is an array of menus", "File"},
  {"a menu bar has at least one menu", {}},
  {"menu 1: the menu bar holds menus {title = ...}", {{label = "Open"}}},
  {"menu 1: the menu bar holds menus {title = ...}, not separators", {"-"}},
  {"menu 2: title must be a string", {{title = "File", {label = "a"}}, {title = 3, {label = "b"}}}},
  {"menu 1: a menu has entries", {{title = "Empty"}}},
  {"menu 1, entry 2: an entry is a menu {title = ...}, an item {label = ...} or \"-\"", {{title = "F", {label = "a"}, 7}}},
  {"menu 1, entry 1: an item has a label", {{title = "F", {key = "O"}}}},
  {"menu 1, entry 1: key must be a string or nil", {{title = "F", {label = "a", key = 5}}}},
  {"menu 1, entry 1: toggle must be true or false", {{title = "F", {label = "a", toggle = "yes"}}}},
  {"menu 1, entry 1: an entry has a title (a menu) or a label (an item), not both", {{title = "F", {title = "x", label = "a"}}}},
  {"menu 1, entry 1: an item has no entries", {{title = "F", {label = "a", {label = "b"}}}}},
  {"menu 1, entry 2: the id \"x\" is given twice", {{title = "F", {label = "a", id = "x"}, {label = "b", id = "x"}}}},
  {"menu 1, entry 2: the same item table is given twice", {{title = "F", never, never}}},
  {"menus nest too deep", {selfish}},
  -- Texts the menu could not show, or that a C string would cut.
  {"menu 2: title must not be empty", {{title = "File", {label = "a"}}, {title = "", {label = "b"}}}},
  {"menu 1, entry 2: title must not be empty", {{title = "F", {label = "a"}, {title = "", {label = "b"}}}}},
  {"menu 1, entry 1: label must not be empty", {{title = "F", {label = ""}}}},
  {"menu 1: title must not hold a NUL byte", {{title = "F\0ile", {label = "a"}}}},
  {"menu 1, entry 1: label must not hold a NUL byte", {{title = "F", {label = "Op\0en"}}}},
  {"menu 1, entry 1: key must not hold a NUL byte", {{title = "F", {label = "a", key = "O\0"}}}},
  {"menu 1, entry 1: id must not hold a NUL byte", {{title = "F", {label = "a", id = "x\0y"}}}},
  {"menu 1: title must be UTF-8", {{title = "\255\254", {label = "a"}}}},
  {"menu 1, entry 1: label must be UTF-8", {{title = "F", {label = "caf\233"}}}},
  {"menu 1, entry 1: key must be UTF-8", {{title = "F", {label = "a", key = "\233"}}}},
  {"menu 1, entry 1: label must be UTF-8", {{title = "F", {label = "\237\160\128"}}}},  -- a surrogate
  {"menu 1, entry 1: label must be UTF-8", {{title = "F", {label = "\192\129"}}}},      -- overlong
}
for _, case in ipairs(shapes) do fails(case[1], d.menu, d, case[2]) end
fails("menu 1: the menu bar holds menus {title = ...}", corvantis.display, {width = 10, height = 10, menu = {{}}})
fails("cannot open a display of 0 x 10", corvantis.display, {width = 0, height = 10, menu = bar})
assert(state(grid) == "false false", "a refused table leaves the bar as it was")
local many = {title = "Many"}
for i = 1, 4100 do many[i] = {label = "item " .. i} end
fails("a menu bar has at most 4096 entries", d.menu, d, {many})
-- The bar's menus count among its entries: 4,096 items, each in a menu of
-- its own, are 8,192 entries.
local menus = {}
for i = 1, 4096 do menus[i] = {title = "m" .. i, {label = "x"}} end
fails("a menu bar has at most 4096 entries", d.menu, d, menus)

-- A chosen item reaches the handler: Ctrl+O on the display.
local chosen
corvantis.ondisplay(function(e)
  if e.name == "menu" then chosen = e; corvantis.quit(0) end
end)
-- Typed once the frame is on the screen (later under emulation).
corvantis.timer(200, function(handle)
  local rc = os.execute(xtest .. " key '" .. title .. "' ctrl+o")
  assert(rc == 0 or rc == 3 * 256, "xtest.py key failed")
  if rc == 0 then corvantis.stoptimer(handle) end
end, true)
corvantis.timer(60000, function() error("the menu event did not arrive") end)
assert(corvantis.wait() == 0)
assert(chosen.display == d and chosen.item == open and chosen.checked == false and chosen.flags == 0,
       "the event names the display and the item's own table")

-- The bar can be replaced and removed; the old items are gone with it.
d:menu{{title = "Only", {label = "One", id = "one"}}}
fails("the item is not in the display's menu", d.menustate, d, open)
assert(state("one") == "false false")
d:menu(nil)
fails("the item is not in the display's menu", d.menustate, d, "one")
local withBar = corvantis.display{width = 40, height = 30, menu = {{title = "M", {label = "x", id = "x", toggle = true}}}}
assert(select(1, withBar:menustate("x")) == false)
withBar:close()
fails("the display is closed", withBar.menu, withBar, bar)
fails("the display is closed", withBar.pointer, withBar, "arrow")

p:free()
d:close()
assert(corvantis.allocations().total == base, "blocks left behind")
