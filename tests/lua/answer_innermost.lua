-- corvantis.answer from a timer answers the innermost modal level: a dialog
-- of the application (made before the requester) shown modally from inside
-- a string requester takes the answer meant for it, and the requester
-- below, answered next, returns what was typed into it.
corvantis.require("velkara")
io.stdout:setvbuf("no")
corvantis.handler("Velkara", function() end)
zoad.CreateApp([[<application><window id="w" title="W"><vgroup><button>b</button></vgroup></window>
<dialog id="d3" title="D3"><vgroup><textentry id="e3">d</textentry></vgroup></dialog></application>]])

local got = {}
-- a minute at most: an answer that went to the requester below leaves the
-- dialog running and the requester never returns
local bound = corvantis.timer(60000, function()
  print("the answers did not reach the dialog and then the requester: the dialog's ShowModal gave " ..
        tostring(got.modal) .. ", the requester " .. tostring(got.request))
  os.exit(1)
end)
corvantis.timer(10, function()
  corvantis.timer(10, function()
    -- inside the requester
    corvantis.timer(10, function()
      -- inside the dialog's ShowModal, which runs on top of the requester
      corvantis.answer{text = "for the dialog"}
    end)
    got.modal = zoad.DoMethod("d3", "ShowModal")
    corvantis.timer(10, function() corvantis.answer{text = "for the requester"} end)
  end)
  got.request = corvantis.stringrequest("R", "b")
  corvantis.quit(0)
end)
assert(corvantis.wait() == 0)
corvantis.stoptimer(bound)
-- closed by the answer as by its close box: 0, and the dialog is freed
assert(got.modal == 0, tostring(got.modal))
assert(zoad.HaveObject("d3") == 0, "the dialog closed by its close box was not freed")
assert(got.request == "for the requester", tostring(got.request))
zoad.FreeApp()
