# Cross-compiles for 64-bit Windows with MinGW-w64's posix-thread compilers
# (GoogleTest needs std::mutex, which the win32-thread variants lack).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages are looked for under MinGW's root and where CMAKE_PREFIX_PATH
# points, so that find_package(orvo) finds an installed copy anywhere.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
