# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=/path/to/glfw-for-windows
#
# The posix threading variant of the compiler is used; its C++ run time,
# libgcc and winpthread are linked statically, so that a program needs only
# Windows' own DLLs. OpenGL and GLU come from MinGW's import libraries
# (opengl32, glu32). The directories of CMAKE_PREFIX_PATH (libraries built
# for Windows, such as GLFW) are searched beside MinGW's own, never the
# build machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KOLVANTA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KOLVANTA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOLVANTA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KOLVANTA_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KOLVANTA_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static takes the static libstdc++, libgcc and winpthread (and fails
# rather than falling back to their DLLs).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

