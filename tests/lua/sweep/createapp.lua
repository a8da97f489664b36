-- Out-of-memory sweeps over CreateApp and FreeApp. For each fixture, a clean
-- run counts the host allocations that CreateApp makes; then CreateApp runs
-- again once for every one of them, with exactly that allocation failing
-- (and on while the runs still reach the failing allocation). Every run must end as the clean run ended (success, or the fixture's own
-- error) or with "Out of memory!", and after FreeApp the host must hold
-- exactly the blocks it held before. The same is done for FreeApp, and for
-- a CreateApp that replaces a live application.
--
-- tests/gui/sweeps.cpp runs this in process and adds corvantis.idle(): one
-- idle pass of wxWidgets (destroyed windows are deleted then) that returns
-- the number of top-level windows, which must also be back where it was
-- after every FreeApp. The script runs in the plain host as well:
--   build/corvantis tests/lua/sweep/createapp.lua
-- (slower there: destroyed windows pile up without an event loop).
corvantis.require("velkara")

local source = os.getenv("VELKARA_SOURCE") or "../.."
local dir = source .. "/tests/fixtures/sweep/"
local OOM = "Out of memory!"

-- Images the fixtures name.
corvantis.brush(1, 4, 4, 0xFF123456)
corvantis.brush(2, 3, 2, 0x80654321)
corvantis.icon(1, 4, 4, 0xFF00FF00)
corvantis.icon(2, 2, 2, 0x7F0000FF)

-- File, and what a clean CreateApp of it ends with: nil for success, else
-- the error text.
local fixtures = {
  {"small.xml"},
  {source .. "/examples/demo.xml"},
  {"everything.xml"},
  {"pickers.xml"},
  {"toolbar.xml"},
  {"statusbar.xml"},
  {"listview.xml"},
  {"treeview.xml"},
  {"htmlview.xml"},
  {"err_unknown_element.xml", "Unknown element <bogus> in line 11!"},
  {"err_unbalanced.xml", "XML declarations are not balanced!"},
  {"err_duplicate_id.xml", 'ID "same" already used by this application!'},
  {"err_leaf_items.xml", "<leaf> has more items than there are columns in your treeview! (line 9)"},
  {"err_escape.xml", "Unknown escape code! (line 5)"},
  {"err_expat.xml", "Error parsing XML: mismatched tag (line: 6)"},
  {"err_realise.xml", 'Cannot find ZOAD object "ok"!'},
}

local function read(name)
  local path = name:sub(1, 1) == "/" and name or dir .. name
  local f = assert(io.open(path, "rb"), "cannot open " .. path)
  local text = f:read("*a")
  f:close()
  return text
end

-- The number of top-level windows once the destroyed ones are gone; 0 when
-- the host cannot tell.
local function windows() return corvantis.idle and corvantis.idle() or 0 end
local baseWindows = windows()

-- FreeApp; then nothing of the application may be left, not even a window.
local function free_app(what)
  zoad.FreeApp()
  local w = windows()
  assert(w == baseWindows, string.format("%s: %d top-level windows left after FreeApp",
                                         what or "?", w - baseWindows))
end

local function live() return corvantis.allocations().total end
local function made() return corvantis.allocations().made end

-- SWEEP_TRACE=1 names every run on stderr before it starts; SWEEP_ONLY=name
-- sweeps only the fixtures whose file name holds name.
local trace = os.getenv("SWEEP_TRACE")
local only = os.getenv("SWEEP_ONLY")

-- Runs f(...) with allocation n from now failing; returns pcall's results
-- and the label of the allocation refused, nil when the run ended before
-- making its n-th allocation. (failedalloc() keeps the label of the last
-- refusal, which may be an earlier run's: only its number tells.)
local function failing(n, f, ...)
  if trace then io.stderr:write("allocation ", n, " failing\n") end
  local start = made()
  corvantis.failalloc(n)
  local ok, err = pcall(f, ...)
  corvantis.failalloc(nil)
  local label, at = corvantis.failedalloc()
  return ok, err, at == start + n and label or nil
end

local function outcome(ok, err) return ok and "success" or tostring(err) end

-- Counts of the sweeps, for the summary line.
local runs, oom, survived, unreached = 0, 0, {}, 0

-- Allocations whose failure is not an error: what they serve is left out
-- and the run goes on. Any other allocation that fails must fail the run.
local tolerated = {
  labelconv = "the object is made with its plain label",
  lvi = "an image-list registry entry: the image is not shown",
  miindex = "the image cache's index: lookups walk the list",
  objindex = "the tables of ids and widgets: lookups walk the tree",
  freedwidgets = "a long list of a freed object's widgets: its members stay in their window",
  gonewidgets = "widgets destroyed while records are freed: their records learn of it at once",
}

-- One failing run's result: the clean outcome or no memory. A run that
-- succeeds although one of its allocations failed is noted by label; label
-- is nil when the run made fewer than n allocations, so that nothing failed.
local function check(what, n, expected, ok, err, label)
  runs = runs + 1
  local got = outcome(ok, err)
  if got == OOM then
    assert(label, string.format("%s, allocation %d failing: %s although no allocation failed", what, n, got))
    -- A label that cannot be converted is used as it is: never a failure.
    assert(label ~= "labelconv", string.format("%s, allocation %d (%s) failing: %s", what, n, label, got))
    oom = oom + 1
    return
  end
  assert(got == expected, string.format("%s, allocation %d (%s) failing: expected %q or %q, got %q",
                                        what, n, tostring(label), expected, OOM, got))
  if not label then
    unreached = unreached + 1
  elseif ok then
    assert(tolerated[label], string.format("%s succeeded although allocation %d (%s) failed", what, n,
                                           label))
    survived[label] = (survived[label] or 0) + 1
  end
end

-- The number of allocations a command makes is not fixed: a window shown
-- makes GTK ask the data views for rows to measure, and it stops asking
-- once a time slice is used up, so that a loaded machine registers fewer
-- row images ("lvi") during CreateApp than an idle one. The sweeps fail
-- every allocation up to the clean run's count and go on while the runs
-- still reach the failing one; a run that ends before it failed nothing
-- and must end as the clean run did. Going on without end would be a fault
-- of its own: no run may make more than twice the clean run's count.
local function sweep_runs(what, count, expected, run)
  local n = 1
  while true do
    assert(n <= 2 * count, string.format("%s: runs still make %d allocations, the clean run made %d",
                                         what, n, count))
    local ok, err, label = run(n)
    check(what, n, expected, ok, err, label)
    if not label and n >= count then return end
    n = n + 1
  end
end

local function clean_outcome(fx, xml)
  local base = live()
  local before = made()
  local ok, err = pcall(zoad.CreateApp, xml)
  local count = made() - before
  local got = outcome(ok, err)
  if ok and corvantis.idle then assert(windows() > baseWindows, fx[1] .. ": no window counted") end
  free_app(fx[1] .. ": clean run")
  assert(live() == base, fx[1] .. ": the clean run left " .. (live() - base) .. " blocks")
  local expected = fx[2] and fx[2] or "success"
  assert(got == expected, string.format("%s: clean run ended with %q, expected %q", fx[1], got, expected))
  assert(count > 0, fx[1] .. ": CreateApp made no allocation")
  return got, count
end

-- The application a replacing CreateApp finds in place: a detached menu
-- bar, context menu and accelerator, two windows and a cached image.
local first = [[
<application contextmenu="ctx">
  <menubar id="mb"><menu title="File"><item id="open">Open</item></menu></menubar>
  <menu id="ctx" title="Context"><item>Cut</item></menu>
  <accelerator id="acc"><item mod="Ctrl">a</item></accelerator>
  <window id="main" menubar="mb" accelerator="acc">
    <vgroup><button id="ok" icon="1" contextmenu="ctx">OK</button></vgroup>
  </window>
  <window id="main2" parent="main"><vgroup><text>x</text></vgroup></window>
</application>]]

local function sweep(fx)
  local xml = read(fx[1])
  if trace then io.stderr:write("fixture ", fx[1], "\n") end
  local expected, count = clean_outcome(fx, xml)
  local base = live()

  -- CreateApp with each of its allocations failing in turn.
  sweep_runs(fx[1] .. ": CreateApp", count, expected, function(n)
    local ok, err, label = failing(n, zoad.CreateApp, xml)
    free_app(string.format("%s: CreateApp with allocation %d failing", fx[1], n))
    assert(live() == base, string.format("%s: CreateApp with allocation %d (%s) failing left %d blocks",
                                         fx[1], n, tostring(label), live() - base))
    return ok, err, label
  end)

  if expected == "success" then
    -- FreeApp with each of its allocations failing (at least one run, which
    -- also proves FreeApp needs no memory when it makes none).
    zoad.CreateApp(xml)
    local before = made()
    free_app(fx[1])
    local frees = made() - before
    assert(live() == base)
    for n = 1, math.max(frees, 1) do
      zoad.CreateApp(xml)
      local ok, err = failing(n, zoad.FreeApp)
      assert(ok, string.format("%s: FreeApp with allocation %d failing: %s", fx[1], n, tostring(err)))
      assert(windows() == baseWindows, fx[1] .. ": windows left after FreeApp")
      assert(live() == base, string.format("%s: FreeApp with allocation %d failing left %d blocks",
                                           fx[1], n, live() - base))
      runs = runs + 1
    end
  end

  -- A second CreateApp replacing a live application: when it fails, the
  -- old application is gone as well.
  zoad.CreateApp(first)
  local before = made()
  local ok, err = pcall(zoad.CreateApp, xml)
  local replacing = made() - before
  assert(outcome(ok, err) == expected, fx[1] .. ": replacing CreateApp ended with " .. outcome(ok, err))
  free_app(fx[1] .. ": replacing CreateApp")
  assert(live() == base)
  sweep_runs(fx[1] .. ": replacing CreateApp", replacing, expected, function(n)
    zoad.CreateApp(first)
    local ok, err, label = failing(n, zoad.CreateApp, xml)
    if not ok then
      assert(live() == base, string.format("%s: failed replacing CreateApp (allocation %d, %s) left %d blocks",
                                           fx[1], n, tostring(label), live() - base))
      assert(windows() == baseWindows, fx[1] .. ": windows left after a failed replacing CreateApp")
    end
    free_app(string.format("%s: replacing CreateApp with allocation %d failing", fx[1], n))
    assert(live() == base, string.format("%s: replacing CreateApp with allocation %d failing left %d blocks",
                                         fx[1], n, live() - base))
    return ok, err, label
  end)
end

for _, fx in ipairs(fixtures) do
  if not only or fx[1]:find(only, 1, true) then sweep(fx) end
end

local labels = {}
for label, k in pairs(survived) do labels[#labels + 1] = label .. "=" .. k end
table.sort(labels)
print(string.format("%d runs over %d fixtures, %d ended with no memory, %d before their failing allocation; "
                    .. "succeeded despite a failed allocation: %s", runs, #fixtures, oom, unreached,
                    #labels > 0 and table.concat(labels, " ") or "none"))
