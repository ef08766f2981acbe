# kolvanta_entry(<target> <core>): the entry module src/Kolvanta.cpp, with its
# scene globals, as an object library for programs that bring a main of their
# own (the unit tests, the benchmarks): its main is renamed KolvantaMain.
# <core> is the library of everything else that it is built against. Used by
# the desktop and Windows builds (CMakeLists.txt) and the browser build
# (web/CMakeLists.txt).
set(KOLVANTA_ENTRY_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../src/Kolvanta.cpp)

function(kolvanta_entry target core)
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${KOLVANTA_ENTRY_SOURCE})
  target_link_libraries(${target} PRIVATE ${core})
  target_compile_definitions(${target} PRIVATE main=KolvantaMain)
endfunction()
