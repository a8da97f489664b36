-- A form that checks what was typed before it takes it: required fields, an
-- e-mail address, a number range, a box that must be ticked, and a
-- requester that says what is wrong (or that all is well).
--
--   ./run examples/form.lua       fill it in and press Save
--   ./run examples/form.lua 3     ends by itself after three seconds
corvantis.require("velkara")

zoad.CreateApp([[
<application id="app">
  <window id="win" title="New member" notify="CloseRequest">
    <vgroup>
      <colgroup columns="2" frame="true" frametitle="About you">
        <label align="right">_Name:</label>
        <textentry id="name" hint="First and last name" notify="Text"/>
        <label align="right">_E-mail:</label>
        <textentry id="mail" hint="name@example.org" notify="Text"/>
        <label align="right">_Age:</label>
        <textentry id="age" accept="0123456789" maxlen="3"/>
        <label align="right">_Plan:</label>
        <choice id="plan"><item>Basic</item><item>Family</item><item>Student</item></choice>
      </colgroup>
      <checkbox id="terms" notify="Selected">I accept the _terms</checkbox>
      <text id="status">Fill in every field; Save asks before it stores anything.</text>
      <hgroup>
        <hspace/>
        <button id="save" disabled="true">_Save</button>
        <button id="cancel">_Cancel</button>
      </hgroup>
    </vgroup>
  </window>
</application>]])

-- What is wrong with the form, or nil when nothing is.
local function problem()
  local name = zoad.Get("name", "Text")
  local mail = zoad.Get("mail", "Text")
  local age = tonumber(zoad.Get("age", "Text"))
  if name:match("^%s*$") then return "Please give your name.", "name" end
  if not mail:match("^[^@%s]+@[^@%s]+%.[^@%s]+$") then return "\"" .. mail .. "\" is not an e-mail address.", "mail" end
  if not age or age < 16 or age > 120 then return "Members are 16 to 120 years old.", "age" end
  -- Booleans come back from Get as 1 or 0, and 0 is true in Lua: compare.
  if zoad.Get("terms", "Selected") ~= 1 then return "Please accept the terms.", "terms" end
  return nil
end

-- Save is only enabled while the terms are ticked; the status line follows
-- every change of the text fields.
local function refresh()
  local why = problem()
  zoad.Set("status", "Text", why or "Ready to save.")
  zoad.Set("save", "Disabled", zoad.Get("terms", "Selected") ~= 1)
end

local function save()
  local why, field = problem()
  if why then
    zoad.Request("New member", why, "OK", "warning")
    zoad.Set("win", "ActiveObject", field)
    return
  end
  local plan = zoad.DoMethod("plan", "GetEntry", "Active")
  -- "Yes|No" answers 1 for Yes and 0 for No.
  local answer = zoad.Request("New member", "Save " .. zoad.Get("name", "Text") .. " on the " .. plan ..
                              " plan?", "Yes|No", "question")
  if answer == 1 then
    zoad.Set("status", "Text", "Saved.")
    corvantis.quit(0)
  end
end

corvantis.handler("Velkara", function(msg)
  if msg.id == "save" then save()
  elseif msg.id == "cancel" or msg.attribute == "CloseRequest" then corvantis.quit(1)
  else refresh() end
end)

-- Some sample input, so that the timed run shows a form being filled.
zoad.Set("name", "Text", "Ada Lovelace")
zoad.Set("mail", "Text", "ada@example")
zoad.Set("age", "Text", "36")
refresh()

local seconds = tonumber(arg and arg[1])
if seconds then
  corvantis.timer(math.floor(seconds * 1000), function() corvantis.quit(0) end)
end
local code = corvantis.wait()
zoad.FreeApp()
print("the form ended with code " .. code)
