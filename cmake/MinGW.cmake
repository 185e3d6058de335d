# Toolchain for Windows x64 on a Debian machine: MinGW-w64 builds, and Wine runs the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wine LC_ALL=C.UTF-8 wine)

# The dependencies are headers only, so the build machine's packages serve.
file(GLOB CMAKE_PREFIX_PATH /usr/share/cmake /usr/share/eigen3/cmake /usr/lib/*/cmake/utf8cpp)
set(CMAKE_PROJECT_TarnNC_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/MinGWSetup.cmake)
