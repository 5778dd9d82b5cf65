# Cross-building for 64-bit Windows with Debian's mingw-w64 compilers, in
# the posix thread model (the win32 model has no std::thread or std::mutex
# in GCC 12), everything linked statically, so the program needs only the
# system's own DLLs:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# Libraries built for the target (SDL2, by scripts/build-windows.sh) are
# found under AUTOKOSTEN_WINDOWS_PREFIX, through their pkg-config files only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(AUTOKOSTEN_WINDOWS_PREFIX "" CACHE PATH "where the target's libraries are installed")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES AUTOKOSTEN_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${AUTOKOSTEN_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${AUTOKOSTEN_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# No libgcc, libstdc++ or winpthread DLL beside the program; a release
# without the symbols of mingw's own libraries (a third of its size).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
