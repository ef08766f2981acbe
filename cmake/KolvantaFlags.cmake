# KolvantaFlags.cmake: the compiler settings that every build of Kolvanta
# needs, for the desktop and Windows builds (CMakeLists.txt) and the browser
# build (web/CMakeLists.txt) alike: C++17 without extensions, the warnings,
# and no fused multiply-adds, since the printed points depend on every
# rounding step and must be the same on every platform.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra -ffp-contract=off)
