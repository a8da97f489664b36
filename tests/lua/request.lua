-- zoad.Request's arguments: the require check comes before them, and each
-- missing or unsuitable argument is refused before any requester shows.
local NEED_REQUIRE = "You need to @REQUIRE this plugin before you can call its functions!"

corvantis.load("velkara")
local ok, err = pcall(zoad.Request)
assert(not ok and err == NEED_REQUIRE, err)
ok, err = pcall(zoad.Request, "title", "body", "OK")
assert(not ok and err == NEED_REQUIRE, err)

corvantis.require("velkara")
local cases = {
  {{}, 1},
  {{"title"}, 2},
  {{"title", "body"}, 3},
  {{"title", {}, "OK"}, 2},
  {{"title", "body", function() end}, 3},
  {{"title", "body", "OK", {}}, 4},
  {{nil, "body", "OK"}, 1},
}
for i, case in ipairs(cases) do
  local args, bad = case[1], case[2]
  ok, err = pcall(zoad.Request, unpack(args, 1, 4))
  assert(not ok, "case " .. i .. " was accepted")
  assert(err:find("bad argument #" .. bad, 1, true), "case " .. i .. ": " .. err)
  assert(err:find("Request", 1, true), "case " .. i .. ": " .. err)
end
