-- Reads the element reference (docs/reference.md, written from the plug-in's
-- class, attribute, value and method tables by tools/reference.cpp and kept
-- fresh by the reference_fresh test) into tables the command generator
-- draws its names from:
--   classes[n] = {number, element, class, message, sits = {element = true},
--                 common = bool, extends = n or nil, attributes = {...},
--                 methods = {...}}
--   attribute  = {name, type, values = {names}, creation, set, get, notify}
--   method     = {name, args = {{text, names = {names}, optional}}}
--   common     = {attributes = {...}, methods = {...}}
--   messages   = the system's messages (the list of errors at the end)
local M = {}

local function trim(s) return (s:gsub("^%s+", ""):gsub("%s+$", "")) end

local function names(text)
  local list = {}
  for name in text:gmatch("`([^`]+)`") do list[#list + 1] = name end
  return list
end

local function cells(line)
  local list = {}
  for cell in (line:sub(2) .. ""):gmatch("([^|]*)|") do list[#list + 1] = trim(cell) end
  return list
end

local function attribute(c)
  local applies = c[6] or ""
  return {name = c[1]:match("`([^`]+)`"), type = c[3], values = names(c[5] or ""),
          creation = applies:find("creation", 1, true) ~= nil, set = applies:find("Set", 1, true) ~= nil,
          get = applies:find("Get", 1, true) ~= nil, notify = applies:find("Notify", 1, true) ~= nil}
end

local function method(c)
  local args = {}
  if c[3] ~= "none" then
    for part in (c[3] .. "<br>"):gmatch("(.-)<br>") do
      local text = part:gsub("^%d+%.%s*", "")
      if not text:find("^%(answers") then
        args[#args + 1] = {text = text, names = names(text), optional = text:find("optional", 1, true) ~= nil}
      end
    end
  end
  return {name = c[1]:match("`([^`]+)`"), args = args}
end

function M.read(path)
  local f = assert(io.open(path, "rb"))
  local text = f:read("*a")
  f:close()
  local ref = {classes = {}, common = {attributes = {}, methods = {}}, messages = {}}
  local section, inErrors
  for line in (text .. "\n"):gmatch("([^\n]*)\n") do
    local element, number, class, message, sits =
      line:match("^| %[`<([^>]+)>`%]%(#class%-(%d+)%) | ([^|]+) | ([^|]+) | (.+) |$")
    if element then
      local c = {number = tonumber(number), element = element, class = trim(class), message = trim(message),
                 sits = {}, attributes = {}, methods = {}}
      for s in sits:gmatch("`<([^>]+)>`") do c.sits[s] = true end
      ref.classes[c.number] = c
    end
    local anchor = line:match('^<a id="([^"]+)"></a>')
    if anchor then
      section = anchor == "common" and ref.common or ref.classes[tonumber(anchor:match("class%-(%d+)") or -1)]
    end
    if line:find("^## ") then inErrors = line:lower():find("error") ~= nil end
    if section and line:find("^| `") then
      local c = cells(line)
      if #c >= 7 then
        section.attributes[#section.attributes + 1] = attribute(c)
      elseif #c == 3 then
        section.methods[#section.methods + 1] = method(c)
      end
    end
    if section and section ~= ref.common then
      if line:find("Also takes the %[common attributes") then section.common = true end
      local base = line:match("^%- Extends %[.-%]%(#class%-(%d+)%)")
      if base then section.extends = tonumber(base) end
    end
    if inErrors then
      local msg = line:match("^%- `(.+)`$")
      if msg then ref.messages[#ref.messages + 1] = msg end
    end
  end
  assert(ref.classes[0] and #ref.common.attributes > 0, "no classes found in " .. path)
  return ref
end

-- Every attribute (or method) a class takes: its own, the common ones where
-- it takes them, then those of the class it extends.
function M.all(ref, c, field)
  local list, seen = {}, {}
  while c do
    local tables = {c[field]}
    if c.common then tables[2] = ref.common[field] end
    for _, t in ipairs(tables) do
      for _, row in ipairs(t) do
        local key = row.name:lower()
        if not seen[key] then
          seen[key] = true
          list[#list + 1] = row
        end
      end
    end
    c = c.extends and ref.classes[c.extends]
  end
  return list
end

-- The class of an element sitting in the given parent element.
function M.classOf(ref, element, parent)
  local fallback
  for n = 0, #ref.classes do
    local c = ref.classes[n]
    if c and c.element == element then
      if parent == nil and element == "application" then return c end
      if parent and c.sits[parent] then return c end
      fallback = fallback or c
    end
  end
  return fallback
end

return M
