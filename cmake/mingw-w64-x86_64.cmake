# Cross-building the Windows program (x86-64) with Debian's mingw-w64, its POSIX-threads flavour
# for std::thread and std::jthread. Programs built here run under Wine through
# scripts/wine_run.sh, so ctest runs the tests as it would on Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Debian's mingw-w64 libraries, and those scripts/windows_libraries.sh cross-builds from source.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32
                         ${CMAKE_CURRENT_LIST_DIR}/../build-windows/deps/prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine_run.sh)
