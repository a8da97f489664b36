-- The information record and help texts, read without requiring the plug-in.
local i = corvantis.info("velkara")
assert(i.name == "Velkara", i.name)
assert(i.modulename == "velkara")
assert(i.description == "The Cross-Platform GUI Toolkit for Corvantis")
assert(i.date == "24.10.21")
assert(i.helpfile == "Velkara/index.html")
assert(i.version == 2 and i.revision == 1, i.version .. "." .. i.revision)
assert(i.capabilities == 0x423c02)
assert(#i.author > 0 and #i.notice > 0 and #i.url > 0)

local help = corvantis.help("velkara")
assert(#help == 14, #help)
assert(help[1] == "zoad.CreateApp(xml$) -- create application object from an XML source")
assert(help[14] == "zoad.UpdateImage(img) -- update GUI image")

local ok, err = pcall(corvantis.info, "../etc/passwd")
assert(not ok and err:find("Invalid plug-in name", 1, true), err)
