-- The HTML view's code and WebKit are loaded when a script first makes an
-- HTML view, not before: a script that shows none never maps them. Without
-- the module beside the plug-in, making an HTML view fails with the usual
-- creation error and a line on standard error that says why; the rest of
-- the toolkit works.
corvantis.require("velkara")

local function mapped(name)
  local maps = assert(io.open("/proc/self/maps", "r"))
  local text = maps:read("*a")
  maps:close()
  return text:find(name, 1, true) ~= nil
end

local function check_unloaded(when)
  assert(not mapped("velkara_webview"), "the HTML view module is loaded " .. when)
  assert(not mapped("libwebkit2gtk"), "WebKit is loaded " .. when)
end

-- A window with the common controls, a list and a tree, a requester-free
-- round of Set and Get: nothing of the web view.
check_unloaded("at start")
zoad.CreateApp([[<application><window id="w" open="true"><vgroup id="root">
  <button id="b">B</button><textentry id="t"/><slider id="s" min="0" max="9"/>
  <listview id="l"><column/></listview>
  <treeview id="tr"><column title="T"/><node name="N"><leaf><item>x</item></leaf></node></treeview>
</vgroup></window></application>]])
zoad.Set("t", "Text", "hello")
assert(zoad.Get("t", "Text") == "hello")
check_unloaded("after a window without an HTML view was made")

-- Once the window has been on screen a while (shown, laid out, painted),
-- still nothing; then the first HTML view loads it, and works.
local title, stage = nil, "shown"
corvantis.timer(50, function(handle)
  if stage == "shown" then
    if zoad.Get("w", "Open") then
      check_unloaded("after a window without an HTML view was shown")
      zoad.CreateObject([[<htmlview id="hv" contents="&lt;title&gt;Loaded&lt;/title&gt;&lt;b&gt;Hi&lt;/b&gt;"/>]], "w")
      assert(mapped("velkara_webview"), "making an HTML view did not load its module")
      assert(mapped("libwebkit2gtk"), "making an HTML view did not load WebKit")
      zoad.DoMethod("root", "Append", "hv")
      stage = "loading"
    end
    return
  end
  title = zoad.Get("hv", "Title")
  if title == "Loaded" then
    corvantis.stoptimer(handle)
    corvantis.quit(0)
  end
end, true)
corvantis.timer(60000, function() error("the page's title never came: " .. tostring(title)) end)
corvantis.wait()
zoad.FreeApp()

-- Without the module: the host and the plug-in copied into a folder of their
-- own, running a script that makes an HTML view.
local build = assert(os.getenv("VELKARA_BUILD"), "VELKARA_BUILD is not set")
local emulator = os.getenv("VELKARA_EMULATOR") or ""
local dir = os.tmpname()
os.remove(dir)
assert(os.execute("mkdir " .. dir) == 0)
assert(os.execute(string.format("cp '%s/corvantis' '%s/velkara.cvx' %s/", build, build, dir)) == 0)
local script = io.open(dir .. "/s.lua", "w")
script:write([[
corvantis.require("velkara")
print(pcall(zoad.CreateApp, '<application><window id="w"><vgroup><htmlview id="hv"/></vgroup></window></application>'))
print(pcall(zoad.CreateApp, '<application><window id="w"><vgroup><textentry id="b"/></vgroup></window></application>'))
zoad.Set("b", "Text", "B")
print(zoad.Get("b", "Text"))
]])
script:close()
local run = io.popen(string.format("%s %s/corvantis %s/s.lua 2>%s/err", emulator, dir, dir, dir), "r")
local out = run:read("*a")
run:close()
local errf = io.open(dir .. "/err", "r")
local err = errf:read("*a")
errf:close()
os.execute("rm -rf " .. dir)
local lines = {}
for line in out:gmatch("[^\n]+") do lines[#lines + 1] = line end
assert(lines[1] and lines[1]:find("^false") and lines[1]:find("Error creating ZOAD object", 1, true),
       "CreateApp of an HTML view without the module: " .. out .. err)
assert(err:find("HTML view cannot be used", 1, true) and err:find("velkara_webview.so", 1, true),
       "standard error did not say why: " .. err)
assert(lines[2] == "true" and lines[3] == "B", "the toolkit without the module: " .. out .. err)
