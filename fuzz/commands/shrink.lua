-- Shortens a failing script of the command generator (run by the stand-in
-- host without the plug-in, from tools/fuzz_commands.sh --shrink):
--   corvantis shrink.lua FILE OUT SIGNATURE CHECK
-- CHECK is a command that, given a script, prints how its run ends (nothing
-- when it passes). First the shortest prefix of calls that still ends with
-- SIGNATURE is found; then calls and blocks are dropped, halves first, then
-- one at a time, as long as the run still ends with SIGNATURE. Every smaller
-- script found is written to OUT at once.
local file, out, want, check = ...
assert(file and out and want and check, "usage: shrink.lua FILE OUT SIGNATURE CHECK")

local lines = {}
do
  local f = assert(io.open(file, "rb"))
  for line in f:read("*a"):gmatch("([^\n]*)\n") do lines[#lines + 1] = line end
  f:close()
end

-- The units a script can lose: a call line, or a block from its opening line
-- to its "end)"; each with its number.
local function units(keep)
  local list, open = {}, {}
  for i, line in ipairs(lines) do
    if keep[i] then
      local n = tonumber(line:match("^%s*%a+%((%d+),"))
      if line:find("function%(m?%)%s*$") then
        open[#open + 1] = {first = i, n = n}
      elseif line:match("^%s*end%)%s*$") then
        local b = table.remove(open)
        if b then list[#list + 1] = {first = b.first, last = i, n = b.n} end
      elseif n then
        list[#list + 1] = {first = i, last = i, n = n}
      end
    end
  end
  table.sort(list, function(a, b) return a.first < b.first end)
  return list
end

local function text(keep)
  local parts = {}
  for i, line in ipairs(lines) do
    if keep[i] then parts[#parts + 1] = line end
  end
  return table.concat(parts, "\n") .. "\n"
end

local runs = 0
local function fails(keep)
  local path = out .. ".try.lua"
  local f = assert(io.open(path, "wb"))
  f:write(text(keep))
  f:close()
  local p = assert(io.popen(check .. " " .. path))
  local got = (p:read("*a") or ""):gsub("%s+$", "")
  p:close()
  os.remove(path)
  runs = runs + 1
  io.stderr:write(string.format("shrink: run %d: %s\n", runs, got == "" and "passes" or got))
  return got == want
end

local function save(keep)
  local f = assert(io.open(out, "wb"))
  f:write(text(keep))
  f:close()
end

local keep = {}
for i = 1, #lines do keep[i] = true end

-- The shortest prefix: units numbered above n are dropped.
local function prefix(n)
  local k = {}
  for i = 1, #lines do k[i] = true end
  for _, u in ipairs(units(keep)) do
    if u.n and u.n > n then
      for i = u.first, u.last do k[i] = false end
    end
  end
  return k
end
local low, high = 0, 0
for _, u in ipairs(units(keep)) do high = math.max(high, u.n or 0) end
while low + 1 < high do
  local mid = math.floor((low + high) / 2)
  if fails(prefix(mid)) then high = mid else low = mid end
end
keep = prefix(high)
save(keep)

-- Dropping: chunks of units, from large to single ones; a block that cannot
-- go is opened up on a later pass (its lines are units of their own).
local chunk = math.max(1, math.floor(#units(keep) / 2))
while true do
  local changed = false
  local list = units(keep)
  local i = 1
  while i <= #list do
    local k = {}
    for j = 1, #lines do k[j] = keep[j] end
    for j = i, math.min(#list, i + chunk - 1) do
      for l = list[j].first, list[j].last do k[l] = false end
    end
    if fails(k) then
      keep, changed = k, true
      save(keep)
      list = units(keep)
    else
      i = i + chunk
    end
  end
  if chunk == 1 and not changed then break end
  chunk = math.max(1, math.floor(chunk / 2))
end
local left = #units(keep)
io.stderr:write(string.format("shrink: %d units left after %d runs; written to %s\n", left, runs, out))
