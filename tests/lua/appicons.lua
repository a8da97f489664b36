-- Application icons: the list a script gives is checked before the host
-- keeps it; lists replaced and cleared, and the one the plug-in takes when
-- it starts, are given back (the host ends with 3 on a block left). The
-- icons the plug-in makes of the list: tests/gui/host_eventloop.cpp.
local cases = {
  {{1}, "icon 1: a table {w=, h=, pixels=} expected"},
  {{{w = 0, h = 4, pixels = 0}}, "icon 1: w and h must be whole numbers from 1 to 1024"},
  {{{w = 4, h = 1025, pixels = 0}}, "icon 1: w and h must be whole numbers from 1 to 1024"},
  {{{w = 2.5, h = 4, pixels = 0}}, "icon 1: w and h must be whole numbers from 1 to 1024"},
  {{{w = 2, h = 2, pixels = {1, 2, 3}}}, "icon 1: pixels must hold w*h = 4 numbers"},
  {{{w = 1, h = 1, pixels = 0}, {w = 2, h = 1, pixels = {1, "x"}}},
   "icon 2: pixel 2 must be an ARGB number from 0 to 0xFFFFFFFF"},
  {{{w = 1, h = 1, pixels = -1}}, "icon 1: a pixel must be an ARGB number from 0 to 0xFFFFFFFF"},
  {{{w = 1, h = 1, pixels = 2 ^ 32}}, "icon 1: a pixel must be an ARGB number from 0 to 0xFFFFFFFF"},
  {{{w = 1, h = 1, pixels = "red"}}, "icon 1: pixels must be an array of ARGB numbers or one ARGB number"},
}
for i, case in ipairs(cases) do
  local ok, err = pcall(corvantis.appicons, case[1])
  assert(not ok and err == "corvantis.appicons: " .. case[2], i .. ": " .. tostring(err))
end
local many = {}
for i = 1, 65 do many[i] = {w = 1, h = 1, pixels = 0} end
local ok, err = pcall(corvantis.appicons, many)
assert(not ok and err == "corvantis.appicons: at most 64 icons", err)

corvantis.appicons({{w = 16, h = 16, pixels = 0xFF0000FF}, {w = 256, h = 16, pixels = 0xFFFFFFFF},
                    {w = 2, h = 1, pixels = {0xFFFF0000, 0x80FFFFFF}}})
corvantis.appicons(nil)
corvantis.appicons({{w = 32, h = 32, pixels = 0xFF00FF00}})
corvantis.require("velkara")
