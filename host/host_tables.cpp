// Stand-in host: the host side of the plug-in interface.
