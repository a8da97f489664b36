-- corvantis.quit(7) from a timer while a command's loop runs (a requester, a
-- dialog's ShowModal, one inside the other) ends the program's wait() with
-- 7, whether a timer or a notification's handler ran the command and
-- whether it let the error pass or caught it with pcall: the handler goes
-- on past no command after the quit. corvantis.message, a service of the
-- host, does the same. Each case runs in a host of its own (the main loop
-- runs once per program).
local source = os.getenv("VELKARA_SOURCE") or "../.."
local emulator = os.getenv("VELKARA_EMULATOR") or ""
local child = source .. "/tests/lua/lib/quit_case.lua"
local function quote(s) return "'" .. s:gsub("'", "'\\''") .. "'" end

local cases = {
  {"request", "timer", "plain"}, {"request", "timer", "pcall"},
  {"request", "handler", "plain"}, {"request", "handler", "pcall"},
  {"showmodal", "timer", "pcall"}, {"showmodal", "handler", "plain"},
  {"message", "handler", "pcall"},
  {"nested", "timer", "pcall"}, {"nested", "handler", "plain"},
}
local wrong = {}
for _, case in ipairs(cases) do
  local command = emulator .. " " .. quote(arg[-1]) .. " " .. quote(child)
  for _, word in ipairs(case) do command = command .. " " .. quote(word) end
  local f = assert(io.popen(command .. " 2>&1; echo \"exit $?\""))
  local out = f:read("*a")
  f:close()
  local problems = {}
  if not out:find("wait returned 7\n", 1, true) then problems[#problems + 1] = "wait() did not return 7" end
  if out:find("went on", 1, true) then problems[#problems + 1] = "the caller went on after the quit" end
  if not out:find("\nexit 0\n$") then problems[#problems + 1] = "the host did not end with 0" end
  if #problems > 0 then
    wrong[#wrong + 1] = table.concat(case, " ") .. ": " .. table.concat(problems, ", ") .. "\n" .. out
  end
end
assert(#wrong == 0, table.concat(wrong, "\n"))
