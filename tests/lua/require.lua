-- Loading and requiring the plug-in: the zoad table, the require message
-- before require, and unknown options.
local NEED_REQUIRE = "You need to @REQUIRE this plugin before you can call its functions!"

corvantis.load("velkara")
assert(type(zoad) == "table")
local names = {"CreateApp", "FreeApp", "Set", "Get", "DoMethod", "Request", "Notify",
               "CreateObject", "FreeObject", "HaveObject", "CreateDialog", "FreeDialog",
               "FreeImage", "UpdateImage"}
local count = 0
for _ in pairs(zoad) do count = count + 1 end
assert(count == 14, count)
for _, name in ipairs(names) do assert(type(zoad[name]) == "function", name) end

local ok, err = pcall(zoad.HaveObject, "foo")
assert(not ok and err == NEED_REQUIRE, err)
ok, err = pcall(zoad.FreeImage, 1)
assert(err ~= NEED_REQUIRE, "FreeImage does not need require")

ok, err = pcall(corvantis.require, "velkara", {ScaleGui = 1, NoSuchOption = 2})
assert(not ok and err == 'Unknown option "NoSuchOption"!', err)
ok, err = pcall(zoad.Set, "a", "b", "c")
assert(not ok and err == NEED_REQUIRE, "still not required: " .. tostring(err))

corvantis.require("velkara", {hidedisplays = 0, interpolatecorvantis = 1})
assert(corvantis.displayflags() == 6, corvantis.displayflags())
corvantis.require("velkara")
assert(corvantis.displayflags() == 3)
ok, err = pcall(zoad.Set, "a", "b", "c")
assert(err ~= NEED_REQUIRE, err)
