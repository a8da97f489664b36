-- Bad script arguments for every command of the zoad table: wrong types,
-- missing and extra arguments, empty strings, 1 MB strings, ids that do not
-- exist, embedded NUL and invalid UTF-8. Each call ends with the system's
-- own message (checked to the letter), never a crash, and leaves the host
-- holding exactly the blocks it held before.
local NEED_REQUIRE = "You need to @REQUIRE this plugin before you can call its functions!"
-- Commands whose bodies are not in this build answer "wrong usage" whatever
-- they are given; a command that lands replaces PENDING in its rows with
-- the messages it gives.
local PENDING = "Wrong usage/parameters for this command!"

local MB = string.rep("x", 1024 * 1024)
local BAD_UTF8 = "\255\254\192\128"
local WITH_NUL = "main\0tail"

local function app(inner)
  return "<application><window id=\"main\"><vgroup>" .. inner .. "</vgroup></window></application>"
end
local APP = app("<button id=\"ok\">OK</button>")

local function bad_arg(command, got) return "bad argument #1 to '" .. command .. "' (string expected, got " .. got .. ")" end

-- An argument list that keeps its nils.
local function A(...) return {n = select("#", ...), ...} end

local function live() return corvantis.allocations().total end

-- Calls zoad[command] with the arguments (nils kept) and checks the outcome:
-- expected is the error text, or true for success.
local function expect(label, expected, command, ...)
  local n = select("#", ...)
  local args = {...}
  local base = live()
  local ok, err = pcall(zoad[command], unpack(args, 1, n))
  if ok then zoad.FreeApp() end
  if expected == true then
    assert(ok, string.format("%s %s: expected success, got %q", command, label, tostring(err)))
  else
    assert(not ok, string.format("%s %s: expected %q, got success", command, label, expected))
    assert(err == expected, string.format("%s %s: expected %q, got %q", command, label, expected, tostring(err)))
  end
  assert(live() == base, string.format("%s %s: %d blocks left behind", command, label, live() - base))
end

-- Argument lists that are wrong for every command, by what is wrong.
local function each_bad(f)
  f("no arguments")
  f("nil", nil)
  f("a table", {})
  f("a boolean", true)
  f("a function", print)
  f("an empty string", "")
  f("a 1 MB string", MB)
  f("an id that does not exist", "nosuchobject", "Text", "x")
  f("an embedded NUL", WITH_NUL, "Te\0xt")
  f("invalid UTF-8", BAD_UTF8, BAD_UTF8)
  f("extra arguments", "main", "Text", "x", "y", 1, 2, {}, nil, true)
end

local commands = {"CreateApp", "FreeApp", "Set", "Get", "DoMethod", "Request", "Notify", "CreateObject",
                  "FreeObject", "HaveObject", "CreateDialog", "FreeDialog", "FreeImage", "UpdateImage"}

-- Before RequirePlugin every command but FreeImage and UpdateImage refuses,
-- whatever it is given.
corvantis.load("velkara")
for _, command in ipairs(commands) do
  local before = (command == "FreeImage" or command == "UpdateImage") and PENDING or NEED_REQUIRE
  each_bad(function(label, ...) expect("before require, " .. label, before, command, ...) end)
end

corvantis.require("velkara")

-- CreateApp(xml$)
local cases = {
  {"no arguments", bad_arg("CreateApp", "no value"), A()},
  {"nil", bad_arg("CreateApp", "nil"), A(nil)},
  {"a table", bad_arg("CreateApp", "table"), A({})},
  {"a boolean", bad_arg("CreateApp", "boolean"), A(true)},
  {"a function", bad_arg("CreateApp", "function"), A(print)},
  {"a number", "Need at least one <window> element!", A(5)},
  {"an empty string", "Need at least one <window> element!", A("")},
  {"extra arguments", true, A(APP, "extra", {}, 7)},
  {"extra arguments after a bad one", bad_arg("CreateApp", "nil"), A(nil, APP)},
  {"1 MB of text", "Syntax error in line 1!", A("<application>" .. MB)},
  {"1 MB of no XML", "Error parsing XML: not well-formed (invalid token) (line: 1)", A("<" .. MB:gsub("x", "!"))},
  {"a 1 MB label", true, A(app("<button>" .. MB .. "</button>"))},
  {"a 1 MB id", true, A(app("<button id=\"" .. MB .. "\">x</button>"))},
  -- a composed argument is cut at 1023 bytes
  {"a 1 MB attribute name", "Unknown attribute " .. ("\"" .. MB):sub(1, 1023),
   A(app("<button " .. MB .. "=\"1\">x</button>"))},
  {"a 1 MB element name", "Unknown element " .. ("<" .. MB):sub(1, 1023), A(app("<" .. MB .. "/>"))},
  {"a NUL inside the text", "XML declarations are not balanced!", A("<application>\0" .. APP:sub(14))},
  {"a NUL after the text", true, A(APP .. "\0<bogus>")},
  {"invalid UTF-8 in an attribute", "Error parsing XML: not well-formed (invalid token) (line: 1)",
   A(app("<button title=\"" .. BAD_UTF8 .. "\">x</button>"))},
  {"invalid UTF-8 in a text", "Error parsing XML: not well-formed (invalid token) (line: 1)",
   A(app("<button>" .. BAD_UTF8 .. "</button>"))},
  {"a parent that does not exist", "Cannot find ZOAD object \"nosuchobject\"!",
   A("<application><window parent=\"nosuchobject\"><vgroup><button>x</button></vgroup></window></application>")},
  {"a menu bar that does not exist", "Cannot find ZOAD object \"nosuchobject\"!",
   A("<application><window menubar=\"nosuchobject\"><vgroup><button>x</button></vgroup></window></application>")},
}
for _, case in ipairs(cases) do
  expect(case[1], case[2], "CreateApp", unpack(case[3], 1, case[3].n))
end

-- FreeApp() reads no argument: whatever it is given, it frees the
-- application (or finds none) and succeeds.
each_bad(function(label, ...) expect(label, true, "FreeApp", ...) end)
do
  local base = live()
  zoad.CreateApp(APP)
  zoad.FreeApp({}, MB, WITH_NUL)
  assert(live() == base, "FreeApp with arguments left the application's blocks")
end

-- The other commands, with and without an application in place.
for _, command in ipairs(commands) do
  if command ~= "CreateApp" and command ~= "FreeApp" then
    each_bad(function(label, ...) expect(label, PENDING, command, ...) end)
  end
end
zoad.CreateApp(APP)
local base = live()
for _, command in ipairs(commands) do
  if command ~= "CreateApp" and command ~= "FreeApp" then
    each_bad(function(label, ...)
      local ok, err = pcall(zoad[command], ...)
      assert(not ok and err == PENDING, string.format("%s %s with an application: %s", command, label, tostring(err)))
      assert(live() == base, command .. " " .. label .. " with an application left blocks behind")
    end)
  end
end
zoad.FreeApp()

print("bad arguments refused by all " .. #commands .. " commands")
