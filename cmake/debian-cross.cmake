# Cross-building with Debian's cross compilers (g++-<triplet>) for another
# Debian architecture, named by dpkg-architecture's variables:
#   eval "$(dpkg-architecture -a arm64 -s 2>/dev/null)"
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake
# The target's libraries come from Debian's multiarch packages
# (libncurses-dev:arm64 and so on), found in /usr/lib/<triplet>.
if(DEFINED ENV{DEB_HOST_GNU_TYPE})
  set(AUTOKOSTEN_CROSS_TRIPLET $ENV{DEB_HOST_GNU_TYPE} CACHE STRING "GNU triplet of the cross build" FORCE)
endif()
if(NOT AUTOKOSTEN_CROSS_TRIPLET)
  message(FATAL_ERROR "debian-cross.cmake: no target: run cmake with dpkg-architecture's variables "
                      "(eval \"$(dpkg-architecture -a <arch> -s)\")")
endif()
set(triplet ${AUTOKOSTEN_CROSS_TRIPLET})

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${triplet})
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
# Only the target's own pkg-config files, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triplet}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
