-- zoad.FreeImage and zoad.UpdateImage in the stand-in host: images that
-- widgets cached from host brushes and icons are dropped or reloaded by
-- number and type, every other request fails with the image message, and
-- nothing is left behind.
corvantis.require("velkara")

local function expect_error(text, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected the error " .. text)
  assert(tostring(err):find(text, 1, true), "error \"" .. tostring(err) .. "\" is not " .. text)
end
local missing = "Could not find specified image!"

corvantis.brush(1, 4, 4, 0xFF00FF00)
corvantis.brush(2, 4, 4, 0xFFFF0000)
corvantis.brush(3, 2, 2, 0xFF0000FF)
corvantis.brush(5, 2, 2, 0xFF0000FF)  -- exists, but no widget uses it
corvantis.icon(5, 4, 4, 0xFF0000FF)

local base = corvantis.allocations().total
local xml = [[
<application><window id="w" open="false"><vgroup>
  <button icon="1">One</button><button icon="2">Two</button><button icon="3">Three</button>
  <button icon="5" icontype="icon">Icon</button>
</vgroup></window></application>]]

local function blocks() return corvantis.allocations().total end

zoad.CreateApp(xml)
local created = blocks()

-- Requests for images that are not cached, each with its type.
local cases = {
  {zoad.FreeImage, {9}}, {zoad.UpdateImage, {9}},
  {zoad.FreeImage, {1, 1}}, {zoad.UpdateImage, {1, 1}},
  {zoad.FreeImage, {1, 7}}, {zoad.FreeImage, {-2}},
  {zoad.FreeImage, {1e12}}, {zoad.UpdateImage, {-1}},
}
for i, c in ipairs(cases) do
  expect_error(missing, c[1], unpack(c[2]))
  assert(blocks() == created, "case " .. i .. " changed the memory")
end

-- Only icon 5 is cached, not brush 5: type 0 is assumed.
expect_error(missing, zoad.FreeImage, 5)
zoad.FreeImage(5, 1)
assert(blocks() < created, "the icon's entry was freed")
expect_error(missing, zoad.UpdateImage, 5, 1)

-- Reloading takes the host's new pixels and keeps one entry.
corvantis.brush(1, 8, 8, 0xFF123456)
local before = blocks()
zoad.UpdateImage(1)
assert(blocks() == before, "reloading keeps the number of blocks")
-- A brush the host no longer has fails with its own message; the entry stays.
corvantis.freebrush(2)
expect_error("Error obtaining graphics data from brush 2!", zoad.UpdateImage, 2)
zoad.FreeImage(2)
expect_error(missing, zoad.FreeImage, 2)

-- -1 frees whatever is left, of any type, and never fails.
zoad.FreeImage(-1)
zoad.FreeImage(-1)
expect_error(missing, zoad.FreeImage, 3)

-- The commands run before any application too.
zoad.FreeApp()
zoad.FreeImage(-1)
expect_error(missing, zoad.UpdateImage, 1)
assert(blocks() == base, (blocks() - base) .. " blocks left")

-- FreeApp frees the cache as well.
corvantis.brush(2, 4, 4, 0xFFFF0000)
base = blocks()
zoad.CreateApp(xml)
zoad.FreeApp()
assert(blocks() == base, (blocks() - base) .. " blocks left after FreeApp")
