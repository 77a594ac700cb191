# Cross-building the Windows program (x86-64) with Debian's mingw-w64, its POSIX-threads flavour
# for std::thread and std::jthread. Programs built here run under Wine through
# scripts/wine_run.sh, so ctest runs the tests as it would on Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Debian's mingw-w64 libraries, and those scripts/windows_libraries.sh cross-builds from source
# (a plain path, since what is found there is written into the libraries' CMake package files).
get_filename_component(orvanel_windows_libraries
                       ${CMAKE_CURRENT_LIST_DIR}/../build-windows/deps/prefix ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${orvanel_windows_libraries})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine_run.sh)
# pkg-config answers with the Windows libraries alone (their .pc files find their prefix
# themselves), never with the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${orvanel_windows_libraries}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
