-- A zoad command or corvantis function that fails raises the system's exact
-- message with the calling script's "file:line: " in front, as Lua's own
-- library functions do; called straight from pcall there is no script line
-- and the message stands alone.
corvantis.require("velkara")
zoad.CreateApp('<application><window id="w"><vgroup><textentry id="name"/>' ..
               '<listview id="l"><column/></listview></vgroup></window></application>')

-- Each chunk is named "script.lua"; the failing call is on the line given.
local cases = {
  {3, 'Attribute "Contents" not recognized for this class!',
   'local a = 1\nlocal b = 2\nzoad.Set("name", "Contents", "Ada")\n'},
  {1, 'Attribute "Contents" not recognized for this class!', 'zoad.Get("name", "Contents")'},
  {2, 'Cannot find ZOAD object "nobody"!', '\nzoad.DoMethod("nobody", "Clear")'},
  {4, 'Method "Shuffle" not recognized for this class!', '\n\n\nzoad.DoMethod("l", "Shuffle")'},
  {2, 'Unknown notification "Nope"!', '-- one\nzoad.Notify("name", "Nope", true)'},
  {1, 'image number must be a whole number from 0 up, not -1', 'corvantis.brush(-1, 1, 1, 0)'},
  {2, 'cannot read PNG file "/nonexistent.png": ', 'local x\ncorvantis.loadbrush(1, "/nonexistent.png")'},
  {1, 'Invalid plug-in name "../x"!', 'corvantis.require("../x")'},
  {1, 'corvantis.appicons: at most ', 'corvantis.appicons{' .. string.rep('{w=1,h=1,pixels=0},', 300) .. '}'},
}
for _, case in ipairs(cases) do
  local line, message, code = case[1], case[2], case[3]
  local ok, err = pcall(assert(loadstring(code, "=script.lua")))
  assert(not ok, code .. ": succeeded")
  local prefix = "script.lua:" .. line .. ": "
  assert(err:sub(1, #prefix) == prefix, code .. ": " .. err)
  local rest = err:sub(#prefix + 1)
  -- Messages that end in the reason of the system library are compared up to it.
  assert(rest == message or (message:sub(-2) == ": " or message:sub(-1) == " ") and rest:sub(1, #message) == message,
         code .. ": " .. err)
end

-- Straight from pcall: the caller is no script function, the message stands alone.
local ok, err = pcall(zoad.Set, "name", "Contents", "Ada")
assert(not ok and err == 'Attribute "Contents" not recognized for this class!', err)

-- In this very file: its own name and line.
local here = debug.getinfo(1, "S").short_src
ok, err = pcall(function() zoad.Set("name", "Contents", "Ada") end) local line = debug.getinfo(1, "l").currentline
assert(err == here .. ":" .. line .. ': Attribute "Contents" not recognized for this class!', err)

zoad.FreeApp()
