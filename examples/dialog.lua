-- Dialogs: one shown modally (ShowModal waits until a button of it calls
-- EndModal, and gives back that code) and one that stays open beside the
-- main window (its Open attribute shows and hides it).
--
--   ./run examples/dialog.lua      press the buttons
--   ./run examples/dialog.lua 3    ends by itself after three seconds
corvantis.require("velkara")

zoad.CreateApp([[
<application id="app">
  <window id="win" title="Dialogs" left="10" top="10" notify="CloseRequest">
    <vgroup>
      <text id="answer">No question asked yet.</text>
      <hgroup>
        <button id="ask">_Ask a question...</button>
        <button id="tools">Show the _tools</button>
      </hgroup>
    </vgroup>
  </window>
</application>]])

-- A dialog that is not modal: made once, shown and hidden by Open.
zoad.CreateDialog([[
<dialog id="toolbox" title="Tools" left="330" top="10" notify="CloseRequest">
  <vgroup>
    <checkbox id="grid" selected="true">Show the _grid</checkbox>
    <slider id="zoom" min="25" max="400" level="100"/>
  </vgroup>
</dialog>]], "win")

-- A modal dialog is made when it is needed; EndModal(code) without a
-- second argument frees it after ShowModal has returned.
local function ask()
  zoad.CreateDialog([[
<dialog id="question" title="Save changes?" left="10" top="120">
  <vgroup>
    <text>Save the changes before closing?</text>
    <hgroup>
      <button id="yes">_Save</button>
      <button id="no">_Discard</button>
      <button id="cancel">_Cancel</button>
    </hgroup>
  </vgroup>
</dialog>]], "win")
  local code = zoad.DoMethod("question", "ShowModal")
  local said = {[1] = "save", [2] = "discard", [0] = "cancel"}
  zoad.Set("answer", "Text", "The answer was: " .. (said[code] or tostring(code)))
end

local codes = {yes = 1, no = 2, cancel = 0}
corvantis.handler("Velkara", function(msg)
  if codes[msg.id] then
    zoad.DoMethod("question", "EndModal", codes[msg.id])
  elseif msg.id == "ask" then
    ask()
  elseif msg.id == "tools" then
    -- Open comes back from Get as 1 or 0; in Lua 0 is true, so compare.
    zoad.Set("toolbox", "Open", zoad.Get("toolbox", "Open") ~= 1)
  elseif msg.id == "toolbox" and msg.attribute == "CloseRequest" then
    zoad.Set("toolbox", "Open", false)
  elseif msg.attribute == "CloseRequest" then
    corvantis.quit(0)
  end
end)

zoad.Set("toolbox", "Open", true)

local seconds = tonumber(arg and arg[1])
if seconds then
  -- The timed run asks once and answers by itself.
  corvantis.timer(math.floor(seconds * 300), function()
    corvantis.timer(math.floor(seconds * 300), function() zoad.DoMethod("question", "EndModal", 1) end)
    ask()
  end)
  corvantis.timer(math.floor(seconds * 1000), function() corvantis.quit(0) end)
end
local code = corvantis.wait()
zoad.FreeApp()
print("the dialogs ended with code " .. code)
