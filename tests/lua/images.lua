-- The stand-in host's brushes and icons: images from arrays and solid
-- colours, PNG files, freeing, and the errors for bad sizes and pixels.
local fixtures = (os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/fixtures/"

local function expect_error(pattern, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected an error matching " .. pattern)
  assert(tostring(err):find(pattern), "error \"" .. tostring(err) .. "\" does not match " .. pattern)
end

local function same_pixels(info, expected)
  assert(#info == #expected, #info .. " pixels, expected " .. #expected)
  for i = 1, #expected do
    assert(info[i] == expected[i], string.format("pixel %d is %08x, expected %08x", i, info[i], expected[i]))
  end
end

-- A brush from an array keeps its pixels in row order; alpha follows them.
local pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                0xFFFFFFFF, 0x80000000, 0x00000000}
corvantis.brush(5, 3, 2, pixels)
local b = corvantis.brushinfo(5)
assert(b.width == 3 and b.height == 2, b.width .. "x" .. b.height)
assert(b.alpha == true)
same_pixels(b, pixels)

-- A solid brush fills every pixel; an opaque one has no alpha. It replaces
-- the brush of the same number.
corvantis.brush(5, 4, 3, 0xFF123456)
b = corvantis.brushinfo(5)
assert(b.width == 4 and b.height == 3 and b.alpha == false)
for i = 1, 12 do assert(b[i] == 0xFF123456, i) end

-- Icons live apart from brushes under the same numbers.
assert(corvantis.iconinfo(5) == nil)
corvantis.icon(5, 1, 1, {0x7F00FF00})
assert(corvantis.iconinfo(5).alpha == true and corvantis.iconinfo(5)[1] == 0x7F00FF00)
assert(corvantis.brushinfo(5).width == 4, "the brush is untouched")

-- PNG files: RGBA with transparency, and RGB without alpha.
corvantis.loadbrush(7, fixtures .. "brush3x2.png")
b = corvantis.brushinfo(7)
assert(b.width == 3 and b.height == 2 and b.alpha == true)
same_pixels(b, pixels)
corvantis.loadbrush(8, fixtures .. "solid2x2.png")
b = corvantis.brushinfo(8)
assert(b.width == 2 and b.height == 2 and b.alpha == false)
same_pixels(b, {0xFF336699, 0xFF336699, 0xFF336699, 0xFF336699})

-- Freeing.
assert(corvantis.freebrush(7) == true)
assert(corvantis.brushinfo(7) == nil)
assert(corvantis.freebrush(7) == false)
assert(corvantis.freeicon(5) == true and corvantis.iconinfo(5) == nil)

-- Bad input raises a script error and leaves the image store unchanged.
local bad = {
  {"at least 1", corvantis.brush, 9, 0, 0, 0xFF000000},
  {"at least 1", corvantis.brush, 9, 0, 5, {}},
  {"at least 1", corvantis.icon, 9, 4, -1, 0xFF000000},
  {"whole numbers", corvantis.brush, 9, 2.5, 2, 0xFF000000},
  {"whole numbers", corvantis.brush, 9, 0 / 0, 2, 0xFF000000},
  {"too large", corvantis.brush, 9, 100000, 1, 0xFF000000},
  {"too large", corvantis.brush, 9, 1 / 0, 1, 0xFF000000},
  {"too large", corvantis.icon, 9, 16384, 16384, 0xFF000000},
  {"needs 4 pixels, the array has 3", corvantis.brush, 9, 2, 2, {1, 2, 3}},
  {"needs 4 pixels, the array has 5", corvantis.brush, 9, 2, 2, {1, 2, 3, 4, 5}},
  {"pixel 2 must be", corvantis.brush, 9, 2, 1, {1, "x"}},
  {"pixel 1 must be", corvantis.brush, 9, 1, 1, {-1}},
  {"pixel 1 must be", corvantis.brush, 9, 1, 1, {2 ^ 32}},
  {"pixel must be", corvantis.brush, 9, 1, 1, 0.5},
  {"pixels must be", corvantis.brush, 9, 1, 1, "red"},
  {"image number", corvantis.brush, -1, 1, 1, 0},
  {"image number", corvantis.brush, 1.5, 1, 1, 0},
  {"cannot read PNG", corvantis.loadbrush, 9, fixtures .. "notapng.png"},
  {"cannot read PNG", corvantis.loadbrush, 9, fixtures .. "no such file.png"},
  {"too large", corvantis.loadbrush, 9, fixtures .. "huge.png"},
}
-- A FIFO that nobody writes and a folder: refused at once, as no regular
-- files, instead of waiting for a writer for ever.
local fifo = os.tmpname()
os.remove(fifo)
assert(os.execute("mkfifo '" .. fifo .. "'") == 0)
local folder = os.tmpname()
os.remove(folder)
assert(os.execute("mkdir '" .. folder .. "'") == 0)
table.insert(bad, {"cannot read PNG file \"" .. fifo .. "\": not a regular file", corvantis.loadbrush, 9, fifo})
table.insert(bad, {"cannot read PNG file \"" .. folder .. "\": not a regular file", corvantis.loadbrush, 9, folder})
for _, case in ipairs(bad) do
  expect_error(case[1], select(2, unpack(case)))
end
assert(corvantis.brushinfo(9) == nil and corvantis.iconinfo(9) == nil)
os.remove(fifo)
os.remove(folder)

-- A failed reload keeps the brush that was there.
expect_error("cannot read PNG", corvantis.loadbrush, 8, fixtures .. "notapng.png")
assert(corvantis.brushinfo(8).width == 2)
