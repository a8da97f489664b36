-- Run as: corvantis --fail-alloc N failalloc_option.lua N
-- The N-th host allocation since the program started fails, and only that
-- one: here it is one of the first CreateApp's.
local n = assert(tonumber(arg[1]), "the allocation number is the script's argument")
corvantis.require("velkara")
local made = corvantis.allocations().made
assert(made < n, "require made " .. made .. " allocations, the option names " .. n)
assert(corvantis.failedalloc() == nil)

local xml = [[<application><window id="main"><vgroup><button id="ok">OK</button>
  <checkbox id="c">C</checkbox></vgroup></window></application>]]
local ok, err = pcall(zoad.CreateApp, xml)
assert(not ok and err == "Out of memory!", tostring(err))
local label, at = corvantis.failedalloc()
assert(at == n, "allocation " .. tostring(at) .. " (" .. tostring(label) .. ") failed, not " .. n)

-- Later allocations succeed.
zoad.CreateApp(xml)
zoad.FreeApp()
assert(select(2, corvantis.failedalloc()) == n)
print("allocation " .. n .. " (" .. label .. ") failed")
