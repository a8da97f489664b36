-- Loads Velkara into the stand-in host, requires it and lists its commands.
local info = corvantis.info("velkara")
print(string.format("%s %d.%d (%s) - %s", info.name, info.version, info.revision, info.date,
                    info.description))
corvantis.require("velkara")
for _, text in ipairs(corvantis.help("velkara")) do print("  " .. text) end
