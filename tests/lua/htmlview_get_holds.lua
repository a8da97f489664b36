-- A web view answers Get Contents from a loop of its own (it waits for the
-- page's source), and timers run inside it. Until the Get returns, a timer
-- may not free the view: FreeApp is refused with the message of the modal
-- loops. The host aborts on a use of freed memory in the sanitizer build.
corvantis.require("velkara")

local StillAttached = "Cannot free object while it is still attached!"
zoad.CreateApp([[<application><window id="w" open="true"><vgroup>
  <htmlview id="hv" contents="&lt;b&gt;Hello&lt;/b&gt;"/>
</vgroup></window></application>]])

-- Until the page has loaded the view answers at once; each try arms a timer
-- that can only run inside the Get's loop. While WebKit is still loading the
-- page (a slow machine), the loop can run and the answer be what has arrived
-- so far: the view tries again until a Get that ran a loop gives the page.
local start, outcome, source = os.time(), nil, nil
corvantis.timer(100, function(handle)
  outcome = nil
  local inner = corvantis.timer(0, function()
    local ok, err = pcall(zoad.FreeApp)
    outcome = ok and "freed" or tostring(err)
  end)
  source = zoad.Get("hv", "Contents")
  local settled = outcome and (outcome == "freed" or not outcome:find(StillAttached, 1, true)
                               or source:find("Hello", 1, true))
  if settled or os.time() - start > 90 then
    corvantis.stoptimer(handle)
    corvantis.quit(0)
  else
    corvantis.stoptimer(inner)
  end
end, true)
corvantis.wait()
assert(outcome, "the view never ran a loop for its source")
assert(outcome:find(StillAttached, 1, true), "FreeApp during the Get: " .. outcome)
assert(source:find("Hello", 1, true), "source: " .. tostring(source))
zoad.FreeApp()
