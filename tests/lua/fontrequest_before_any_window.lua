-- The font requester in a program that has not had a window on the screen
-- yet: as the first thing a script does, from a timer, and after an
-- application was made and freed. Each case runs in a host of its own (what
-- the toolkit makes for its first font chooser stays made for the life of
-- the program); each must return the font answered, and neither GTK nor
-- wxWidgets may complain on the way.
local source = os.getenv("VELKARA_SOURCE") or "../.."
local emulator = os.getenv("VELKARA_EMULATOR") or ""
local child = source .. "/tests/lua/lib/fontrequest_case.lua"
local function quote(s) return "'" .. s:gsub("'", "'\\''") .. "'" end

local wrong = {}
for _, case in ipairs({"first", "timer", "after an application"}) do
  local command = emulator .. " " .. quote(arg[-1]) .. " " .. quote(child) .. " " .. quote(case) ..
                  " 2>&1; echo \"exit $?\""
  local f = assert(io.popen(command))
  local out = f:read("*a")
  f:close()
  local problems = {}
  if not out:find("font Sans 12\n", 1, true) then problems[#problems + 1] = "no font returned" end
  if not out:find("\nexit 0\n$") and not out:find("^exit 0\n$") then problems[#problems + 1] = "the host failed" end
  for _, complaint in ipairs({{"%-WARNING %*%*", "a warning"}, {"%-CRITICAL %*%*", "a critical"},
                              {"wx assertion", "a wx assertion"}}) do
    if out:find(complaint[1]) then problems[#problems + 1] = complaint[2] end
  end
  if #problems > 0 then
    wrong[#wrong + 1] = case .. ": " .. table.concat(problems, ", ") .. "\n" .. out
  end
end
assert(#wrong == 0, table.concat(wrong, "\n"))
