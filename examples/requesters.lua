-- A tour of the host's requesters: a message box, custom buttons, a text,
-- a list, a file, a folder, a font and a colour. Each button opens one; the
-- window shows what came back (nil when cancelled).
--
--   ./run examples/requesters.lua      press the buttons
--   ./run examples/requesters.lua 3    takes the tour by itself: the testing
--                                      aid corvantis.answer answers each
--                                      requester as a user would
local seconds = tonumber(arg[1])
corvantis.require("velkara")

zoad.CreateApp([[
<application id="app">
  <window id="win" title="Requesters" left="10" top="10" width="420">
    <vgroup>
      <hgroup>
        <button id="message">_Message</button>
        <button id="custom">_Buttons</button>
        <button id="string">_Text</button>
        <button id="list">_List</button>
      </hgroup>
      <hgroup>
        <button id="file">_File</button>
        <button id="path">F_older</button>
        <button id="font">F_ont</button>
        <button id="color">_Colour</button>
      </hgroup>
      <text id="result">Press a button.</text>
    </vgroup>
  </window>
</application>]])

local function show(what, value)
  if type(value) == "table" then
    local parts = {}
    for k, v in pairs(value) do parts[#parts + 1] = tostring(k) .. "=" .. tostring(v) end
    table.sort(parts)
    value = "{" .. table.concat(parts, ", ") .. "}"
  end
  zoad.Set("result", "Text", what .. ": " .. tostring(value))
end

local home = os.getenv("HOME") or "/"

-- Each requester, and the answer the tour gives it.
local requesters = {
  message = {function()
    return corvantis.message("Save", "Save the changes?", {buttons = "Yes|No|Cancel", icon = "question"})
  end, {button = "yes"}},
  custom = {function()
    return corvantis.message("Colours", "Which one?", {buttons = "Red|Green|Blue"})
  end, {choice = 2}},
  string = {function()
    return corvantis.stringrequest("Name", "Your name:", {text = "Ada", maxlength = 40})
  end, {text = "Grace"}},
  list = {function()
    return corvantis.listrequest("Fruit", "Pick a fruit:", {"Apple", "Banana", "Cherry"}, {selected = 1})
  end, {choice = 3}},
  file = {function()
    return corvantis.filerequest("Open", {directory = home, extensions = "txt|lua"})
  end, {button = "cancel"}},
  path = {function() return corvantis.pathrequest("Folder", {path = home}) end, {path = home}},
  font = {function() return corvantis.fontrequest("Font", {face = "Sans", size = 12}) end,
          {font = "Sans Bold 14"}},
  color = {function() return corvantis.colorrequest("Colour", {color = 0x3366cc}) end, {color = 0xcc6633}},
}
local tour = {"message", "custom", "string", "list", "file", "path", "font", "color"}

corvantis.handler("Velkara", function(msg)
  local r = requesters[msg.id]
  if r then show(msg.id, r[1]()) end
end)

if seconds then
  -- One requester after another, each answered by a timer a moment after
  -- it opened (the timers run while the requester waits for its user).
  local step = 0
  local interval = math.max(100, math.floor(seconds * 1000 / (#tour + 2)))
  corvantis.timer(interval, function(timer)
    step = step + 1
    local name = tour[step]
    if not name then
      corvantis.stoptimer(timer)
      return
    end
    corvantis.timer(math.floor(interval * 0.7), function() corvantis.answer(requesters[name][2]) end)
    show(name, requesters[name][1]())
  end, true)
  corvantis.timer(seconds * 1000, function() corvantis.quit(0) end)
end
corvantis.wait()
zoad.FreeApp()
