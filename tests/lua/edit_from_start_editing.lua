-- A data view (tree or list) that opens a cell for editing at the script's
-- request runs its StartEditing handler meanwhile. wx lets only one data view
-- at a time open a cell that way, so an Edit of any data view asked from
-- that handler is refused with the message of a wrong call; once the first
-- Edit has returned, the same calls work.
corvantis.require("velkara")
local W = dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/waitfor.lua")
local WRONG = "Wrong usage/parameters for this command!"

zoad.CreateApp(dofile((os.getenv("VELKARA_SOURCE") or "../..") .. "/tests/lua/lib/edit_views.lua"))

-- The Edit calls tried from inside a handler, each with what opens it.
local edits = {
  {"node of another tree", "n2"},
  {"leaf of another tree", "l2", 0},
  {"list", "dl", 1, 0},
  {"node of the same tree", "n1"},
  {"leaf of the same tree", "l1", 0},
}
local function tryAll()
  local outcomes = {}
  for _, e in ipairs(edits) do
    local ok, err = pcall(zoad.DoMethod, e[2], "Edit", select(3, unpack(e)))
    outcomes[e[1]] = ok and "ok" or err
  end
  return outcomes
end

local calls, inside = 0, nil
corvantis.handler("Velkara", function(msg)
  if msg.attribute ~= "StartEditing" then return end
  calls = calls + 1
  if inside == false then
    inside = true
    local outcomes = tryAll()
    inside = outcomes
  end
  return 0  -- no cell stays open for the next case
end)

local opened = {
  {"Edit of a node", "n1"},
  {"Edit of a leaf", "l1", 0},
  {"Edit of a list cell", "dl", 0, 0},
}
local wrong = {}
W.run(function()
  W.delivered("the loop's first passes")
  for _, o in ipairs(opened) do
    inside = false
    zoad.DoMethod(o[2], "Edit", select(3, unpack(o)))
    if type(inside) ~= "table" then
      wrong[#wrong + 1] = o[1] .. ": the handler did not run"
    else
      for _, e in ipairs(edits) do
        if inside[e[1]] ~= WRONG then
          wrong[#wrong + 1] = string.format("%s, then %s from its handler: %s", o[1], e[1], inside[e[1]])
        end
      end
    end
  end
  -- Outside any handler every one of them opens (and asks its handler).
  inside, calls = nil, 0
  local outcomes = tryAll()
  for _, e in ipairs(edits) do
    if outcomes[e[1]] ~= "ok" then wrong[#wrong + 1] = e[1] .. " outside a handler: " .. outcomes[e[1]] end
  end
  if calls ~= #edits then wrong[#wrong + 1] = calls .. " StartEditing calls for " .. #edits .. " edits" end
end)
assert(#wrong == 0, table.concat(wrong, "\n"))
zoad.FreeApp()
