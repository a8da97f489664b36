-- The settings file remembered windows keep their geometry in
-- (~/.corvantis, named after the host program), each case in a host of its
-- own with a home folder of its own: a file past the bound of 1 MiB is
-- neither read nor written, with one line on standard error; one within it
-- is read and written back with the window's geometry; a folder of that
-- name cannot be replaced, and the temporary file made for it goes; a FIFO
-- of that name does not hold the program up.
local source = os.getenv("VELKARA_SOURCE") or "../.."
local emulator = os.getenv("VELKARA_EMULATOR") or ""
local child = source .. "/tests/lua/lib/remembered_window.lua"
local function quote(s) return "'" .. s:gsub("'", "'\\''") .. "'" end

local function shell(command)
  local f = assert(io.popen(command))
  local out = f:read("*a")
  f:close()
  return out
end
local function read(path)
  local f = io.open(path, "rb")
  if not f then return nil end
  local bytes = f:read("*a")
  f:close()
  return bytes
end
local function write(path, bytes)
  local f = assert(io.open(path, "wb"))
  f:write(bytes)
  f:close()
end
-- Runs the child in home: what it wrote to stdout and stderr, and whether it
-- ended well.
local function run(home)
  local out = shell("HOME=" .. quote(home) .. " timeout 240 " .. emulator .. " " .. quote(arg[-1]) .. " " ..
                    quote(child) .. " 2>&1; echo \"exit $?\"")
  return out, out:find("ended\n", 1, true) ~= nil and out:find("exit 0\n$") ~= nil
end
local function lines_about_settings(out)
  local n = 0
  for _ in out:gmatch("[^\n]*settings file[^\n]*") do n = n + 1 end
  return n
end
-- The names in home, sorted.
local function names(home)
  return shell("ls -A " .. quote(home))
end

-- Settings of many windows, each group as wxWidgets writes one.
local function settings(bytes)
  local parts, size, i = {}, 0, 0
  while size < bytes do
    i = i + 1
    local group = string.format("[Persistent_Options/Window/other%d]\nx=%d\ny=20\nw=300\nh=200\nMaximized=0\n" ..
                                "Iconized=0\n", i, i % 1000)
    parts[#parts + 1] = group
    size = size + #group
  end
  return table.concat(parts)
end

local homes = {}
local function new_home()
  local home = shell("mktemp -d"):gsub("\n$", "")
  homes[#homes + 1] = home
  return home
end

-- A first run in an empty home folder makes the settings file and tells its
-- name (the host program's, as the program sees it).
local name
do
  local home = new_home()
  local out, ok = run(home)
  assert(ok, out)
  assert(lines_about_settings(out) == 0, out)
  name = names(home):match("^(%.[^\n]+)\n$")
  assert(name, "one settings file, not: " .. names(home))
  assert(read(home .. "/" .. name):find("[Persistent_Options/Window/w]", 1, true))
end

-- Past the bound: one line, and the file is left as it was.
do
  local home = new_home()
  local big = settings(2 * 1024 * 1024)
  write(home .. "/" .. name, big)
  local out, ok = run(home)
  assert(ok, out)
  assert(out:find("is larger than 1024 KiB", 1, true), out)
  assert(lines_about_settings(out) == 1, out)
  assert(read(home .. "/" .. name) == big, "a settings file past the bound was changed")
  assert(names(home) == name .. "\n", names(home))
end

-- Within the bound: read, and written back with the window's geometry.
do
  local home = new_home()
  local within = settings(900 * 1024)
  write(home .. "/" .. name, within)
  local out, ok = run(home)
  assert(ok, out)
  assert(lines_about_settings(out) == 0, out)
  local after = read(home .. "/" .. name)
  assert(after:find("[Persistent_Options/Window/other1]", 1, true), "the other windows' settings were lost")
  assert(after:find("[Persistent_Options/Window/w]", 1, true), "the window's geometry was not saved")
  assert(names(home) == name .. "\n", names(home))
end

-- A folder of that name: the temporary file goes, one line says so, and
-- the folder is left as it was.
do
  local home = new_home()
  assert(os.execute("mkdir " .. quote(home .. "/" .. name)) == 0)
  for _ = 1, 2 do
    local out, ok = run(home)
    assert(ok, out)
    assert(out:find("cannot be written", 1, true), out)
    assert(lines_about_settings(out) == 1, out)
    assert(names(home) == name .. "\n", "left in the home folder: " .. names(home))
    assert(shell("ls -A " .. quote(home .. "/" .. name)) == "")
  end
end

-- A FIFO that nobody writes: not read, and replaced by the settings as a
-- file would be.
do
  local home = new_home()
  assert(os.execute("mkfifo " .. quote(home .. "/" .. name)) == 0)
  local out, ok = run(home)
  assert(ok, out)
  assert(lines_about_settings(out) == 0, out)
  assert((read(home .. "/" .. name) or ""):find("[Persistent_Options/Window/w]", 1, true), out)
  assert(names(home) == name .. "\n", names(home))
end

for _, home in ipairs(homes) do os.execute("rm -rf " .. quote(home)) end
