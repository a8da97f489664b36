# Cross build for 32-bit ARM Linux, hard-float (Debian armhf multiarch).
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/armhf.cmake
# Needs crossbuild-essential-armhf, qemu-user and the :armhf development
# packages (tools/deps.sh installs them). Test programs run under qemu-arm.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

# The armhf libraries and headers are Debian multiarch packages in the
# system's own folders (/usr/lib/arm-linux-gnueabihf), not in the cross
# toolchain's sysroot: CMAKE_FIND_ROOT_PATH stays unset.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(wxWidgets_CONFIG_EXECUTABLE /usr/lib/arm-linux-gnueabihf/wx/config/gtk3-unicode-3.2
    CACHE FILEPATH "wx-config of the armhf wxWidgets")

# No binfmt on the build machines: every program is started through the
# emulator. No -L: the armhf loader and libraries are found through multiarch.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm CACHE STRING "Runs armhf programs")
