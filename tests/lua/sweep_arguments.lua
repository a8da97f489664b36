-- Bad script arguments for every command of the zoad table: wrong types,
-- missing and extra arguments, empty strings, 1 MB strings, ids that do not
-- exist, embedded NUL and invalid UTF-8. Each call ends with the system's
-- own message (checked to the letter), never a crash, and leaves the host
-- holding exactly the blocks it held before. Strings end at their first
-- NUL, as every host string does.
local NEED_REQUIRE = "You need to @REQUIRE this plugin before you can call its functions!"
local WRONG_USAGE = "Wrong usage/parameters for this command!"
local TOO_MANY = "Too many arguments for this function!"

local MB = string.rep("x", 1024 * 1024)
local BAD_UTF8 = "\255\254\192\128"
local WITH_NUL = "main\0tail"

local function app(inner)
  return "<application><window id=\"main\"><vgroup>" .. inner .. "</vgroup></window></application>"
end
local APP = app("<button id=\"ok\">OK</button>")

local function bad_arg(command, n, want, got)
  return string.format("bad argument #%d to '%s' (%s expected, got %s)", n, command, want, got)
end
local function not_found(id) return "Cannot find ZOAD object \"" .. id .. "\"!" end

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
  if ok and command == "CreateApp" then zoad.FreeApp() end
  if expected == true then
    assert(ok, string.format("%s %s: expected success, got %q", command, label, tostring(err)))
  else
    assert(not ok, string.format("%s %s: expected %q, got success", command, label, expected))
    assert(err == expected, string.format("%s %s: expected %q, got %q", command, label, expected, tostring(err)))
  end
  assert(live() == base, string.format("%s %s: %d blocks left behind", command, label, live() - base))
end

-- Argument lists that are wrong for every command, by what is wrong.
local BAD = {
  {"no arguments", A()},
  {"nil", A(nil)},
  {"a table", A({})},
  {"a boolean", A(true)},
  {"a function", A(print)},
  {"an empty string", A("")},
  {"a 1 MB string", A(MB)},
  {"an id that does not exist", A("nosuchobject", "Text", "x")},
  {"an embedded NUL", A(WITH_NUL, "Te\0xt")},
  {"invalid UTF-8", A(BAD_UTF8, BAD_UTF8)},
  {"extra arguments", A("main", "Text", "x", "y", 1, 2, {}, nil, true)},
}

local commands = {"CreateApp", "FreeApp", "Set", "Get", "DoMethod", "Request", "Notify", "CreateObject",
                  "FreeObject", "HaveObject", "CreateDialog", "FreeDialog", "FreeImage", "UpdateImage"}

-- Before RequirePlugin every command but FreeImage and UpdateImage refuses,
-- whatever it is given; those two check their argument first.
corvantis.load("velkara")
for _, command in ipairs(commands) do
  for _, case in ipairs(BAD) do
    local want = NEED_REQUIRE
    if command == "FreeImage" or command == "UpdateImage" then
      local got = ({[0] = "no value"})[case[2].n] or type(case[2][1])
      want = got == "boolean" and "Could not find specified image!" or bad_arg(command, 1, "number", got)
    end
    expect("before require, " .. case[1], want, command, unpack(case[2], 1, case[2].n))
  end
end

corvantis.require("velkara")

-- CreateApp(xml$)
local cases = {
  {"no arguments", bad_arg("CreateApp", 1, "string", "no value"), A()},
  {"nil", bad_arg("CreateApp", 1, "string", "nil"), A(nil)},
  {"a table", bad_arg("CreateApp", 1, "string", "table"), A({})},
  {"a boolean", bad_arg("CreateApp", 1, "string", "boolean"), A(true)},
  {"a function", bad_arg("CreateApp", 1, "string", "function"), A(print)},
  {"a number", "Need at least one <window> element!", A(5)},
  {"an empty string", "Need at least one <window> element!", A("")},
  {"extra arguments", true, A(APP, "extra", {}, 7)},
  {"extra arguments after a bad one", bad_arg("CreateApp", 1, "string", "nil"), A(nil, APP)},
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
for _, case in ipairs(BAD) do expect(case[1], true, "FreeApp", unpack(case[2], 1, case[2].n)) end
do
  local base = live()
  zoad.CreateApp(APP)
  zoad.FreeApp({}, MB, WITH_NUL)
  assert(live() == base, "FreeApp with arguments left the application's blocks")
end

-- The other commands. The first five lists fail the argument checks; the
-- string lists get each command's own answer, without an application and
-- (second entry, when it differs) with the application APP in place.
local function typed(command, want)
  return function(i)
    local case = BAD[i]
    return bad_arg(command, 1, want, case[2].n == 0 and "no value" or type(case[2][1]))
  end
end
local ID_NOT_FOUND = {not_found(""), not_found(MB), not_found("nosuchobject"), not_found("main"),
                      not_found(BAD_UTF8), not_found("main")}
local answers = {
  Set = {ID_NOT_FOUND, [9] = {not_found("main"), "Attribute \"Te\" not recognized for this class!"},
         [11] = {not_found("main"), "Attribute \"Text\" not recognized for this class!"}},
  Get = {{bad_arg("Get", 2, "string", "no value"), bad_arg("Get", 2, "string", "no value"),
          not_found("nosuchobject"), not_found("main"), not_found(BAD_UTF8), not_found("main")},
         [9] = {not_found("main"), "Attribute \"Te\" not recognized for this class!"},
         [11] = {not_found("main"), "Attribute \"Text\" not recognized for this class!"}},
  DoMethod = {{bad_arg("DoMethod", 2, "string", "no value"), bad_arg("DoMethod", 2, "string", "no value"),
               not_found("nosuchobject"), not_found("main"), not_found(BAD_UTF8), not_found("main")},
              [9] = {not_found("main"), "Method \"Te\" not recognized for this class!"},
              [11] = {not_found("main"), "Method \"Text\" not recognized for this class!"}},
  Notify = {{bad_arg("Notify", 2, "string", "no value"), bad_arg("Notify", 2, "string", "no value"),
             bad_arg("Notify", 3, "number", "string"), bad_arg("Notify", 3, "number", "no value"),
             bad_arg("Notify", 3, "number", "no value"), bad_arg("Notify", 3, "number", "string")}},
  CreateObject = {{WRONG_USAGE, WRONG_USAGE, WRONG_USAGE, WRONG_USAGE, WRONG_USAGE, WRONG_USAGE},
                  [8] = {WRONG_USAGE, not_found("Text")}, [9] = {WRONG_USAGE, not_found("Te")},
                  [10] = {WRONG_USAGE, not_found(BAD_UTF8)}, [11] = {WRONG_USAGE, not_found("Text")}},
  FreeObject = {{not_found(""), not_found(MB), TOO_MANY, TOO_MANY, TOO_MANY, TOO_MANY}},
  HaveObject = {{true, true, true, true, true, true}},
  FreeImage = {},
  UpdateImage = {},
}
answers.CreateDialog = answers.CreateObject
answers.FreeDialog = {{not_found(""), not_found(MB), TOO_MANY, TOO_MANY, TOO_MANY, TOO_MANY}}

local function run_table(withApp)
  for command, rows in pairs(answers) do
    local numeric = command == "FreeImage" or command == "UpdateImage"
    local first = typed(command, numeric and "number" or "string")
    for i, case in ipairs(BAD) do
      local want
      if numeric then
        want = case[2][1] == true and "Could not find specified image!" or first(i)
      elseif i <= 5 then
        want = first(i)
      else
        local special = rows[i]
        want = special and special[withApp and 2 or 1] or rows[1][i - 5]
      end
      expect(case[1] .. (withApp and " with an application" or ""), want, command,
             unpack(case[2], 1, case[2].n))
    end
  end
end
run_table(false)
zoad.CreateApp(APP)
run_table(true)
zoad.FreeApp()

-- Request shows a modal requester once its strings are taken: only the
-- argument checks are run here.
for i = 1, 5 do expect(BAD[i][1], typed("Request", "string")(i), "Request", unpack(BAD[i][2], 1, BAD[i][2].n)) end
expect("without a body", bad_arg("Request", 2, "string", "no value"), "Request", "title")
expect("without buttons", bad_arg("Request", 3, "string", "no value"), "Request", "title", MB)
expect("with a table as buttons", bad_arg("Request", 3, "string", "table"), "Request", "t", "b", {})

print("bad arguments refused by all " .. #commands .. " commands")
