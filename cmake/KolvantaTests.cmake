# The build glue of Kolvanta's tests, for the three builds that have them:
# the desktop's (tests/CMakeLists.txt and its subdirectories), the browser's
# (web/CMakeLists.txt, with KOLVANTA_WEB_TESTS) and the Windows build's
# (tests/windows/unit/CMakeLists.txt). docs/testing.md says what each test
# checks and how to run one.
#
#   kolvanta_googletest()
#       GoogleTest built from the sources that Debian's libgtest-dev ships,
#       for the builds that have no GoogleTest of their own to link
#       (WebAssembly, Windows): targets GTest::gtest and GTest::gtest_main,
#       as find_package(GTest) gives them on the desktop.
#   kolvanta_unit_tests(<target> CORE <core> ENTRY <entry>
#                       [SOURCES <extra>...] [EXCLUDE <regex>]
#                       [LIBRARIES <library>...])
#       The unit tests of tests/unit (and the extra sources; EXCLUDE drops
#       the files whose path matches) as the program <target>, built against
#       the library <core> of everything but main and the entry module's
#       scene globals <entry> (kolvanta_entry), and LIBRARIES, with
#       GoogleTest's main.
#   kolvanta_answers(<target> CORE <core> ENTRY <entry>)
#       The answers to the differential scenes (tests/answers/answers.cpp)
#       as the program <target>, built in the same way.
#   kolvanta_script_test(<name> <script> BUILD_DIR <dir> [ARGS <arg>...]
#                        [LABELS <label>...] [ENVIRONMENT <var=value>...]
#                        [TIMEOUT <seconds>] [SKIP_RETURN_CODE <status>]
#                        [SERIAL])
#       A Python test script as the ctest test <name>: run with
#       `--build-dir <dir>` and ARGS, labelled with LABELS and with the
#       labels of its own line "# ctest-labels: a b" near its top, and with
#       the test toolbox (kolvanta_e2e, kolvanta_web: tests/toolbox) on
#       PYTHONPATH, the one place where it is set. SERIAL, or the script's
#       label "browser", runs it alone.
include_guard(GLOBAL)

get_filename_component(KOLVANTA_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(KOLVANTA_TOOLBOX ${KOLVANTA_ROOT}/tests/toolbox)

function(kolvanta_googletest)
  set(KOLVANTA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${KOLVANTA_GOOGLETEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest
                   EXCLUDE_FROM_ALL)
endfunction()

function(kolvanta_unit_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CORE;ENTRY;EXCLUDE" "SOURCES;LIBRARIES")
  file(GLOB sources CONFIGURE_DEPENDS ${KOLVANTA_ROOT}/tests/unit/*.cpp)
  list(APPEND sources ${arg_SOURCES})
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${KOLVANTA_ROOT}/tests/unit)
  target_link_libraries(${target} PRIVATE ${arg_CORE} ${arg_ENTRY} ${arg_LIBRARIES}
                        GTest::gtest GTest::gtest_main)
endfunction()

function(kolvanta_answers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CORE;ENTRY" "")
  add_executable(${target} ${KOLVANTA_ROOT}/tests/answers/answers.cpp)
  target_link_libraries(${target} PRIVATE ${arg_CORE} ${arg_ENTRY})
endfunction()

# The labels of a script's line "# ctest-labels: a b", as a list in <out>.
function(kolvanta_script_labels script out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  file(STRINGS ${script} labels REGEX "^# ctest-labels:" LIMIT_COUNT 1)
  string(REGEX REPLACE "^# ctest-labels:[ \t]*" "" labels "${labels}")
  separate_arguments(labels UNIX_COMMAND "${labels}")
  set(${out} ${labels} PARENT_SCOPE)
endfunction()

function(kolvanta_script_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "SERIAL" "BUILD_DIR;TIMEOUT;SKIP_RETURN_CODE"
                        "ARGS;LABELS;ENVIRONMENT")
  if(NOT arg_BUILD_DIR)
    message(FATAL_ERROR "kolvanta_script_test(${name}): no BUILD_DIR")
  endif()
  kolvanta_script_labels(${script} own_labels)
  add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${script} --build-dir ${arg_BUILD_DIR}
                                ${arg_ARGS})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 900)
  endif()
  set(labels ${arg_LABELS} ${own_labels})
  set(environment "PYTHONPATH=${KOLVANTA_TOOLBOX}" ${arg_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${arg_TIMEOUT}
                       ENVIRONMENT "${environment}")
  if(arg_SERIAL OR "browser" IN_LIST own_labels)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  if(DEFINED arg_SKIP_RETURN_CODE)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${arg_SKIP_RETURN_CODE})
  endif()
endfunction()
