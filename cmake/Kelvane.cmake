# Shared build settings and the helpers every folder uses.

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(KEL_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
else()
  set(KEL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter)
endif()

if(KEL_TSAN AND (KEL_SANITIZE OR KEL_FUZZ))
  message(FATAL_ERROR "KEL_TSAN cannot be combined with KEL_SANITIZE or KEL_FUZZ")
endif()

if(KEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer: the loader and sound threads against the main thread.
# Races inside uninstrumented system libraries are suppressed by
# tests/tsan.supp (scripts/test-tsan.sh sets TSAN_OPTIONS).
if(KEL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# kel_library(<target> [DIR <folder>] [LINK <libs...>])
# A static library made of every .cpp directly inside DIR (default: the
# current source folder). Sub-folders (platform backends) are their own
# libraries.
function(kel_library target)
  cmake_parse_arguments(ARG "" "DIR" "LINK" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.c)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_compile_options(${target} PRIVATE ${KEL_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LINK)
    target_link_libraries(${target} PUBLIC ${ARG_LINK})
  endif()
endfunction()

# kel_test(<name> [GL] SOURCES <files...> LINK <libs...>)
# One GoogleTest executable registered with CTest test by test. GL marks a
# program that loads the GL driver: it gets tests/support/GLDriverThreads.cpp,
# which keeps the driver's work on the drawing thread (see there).
function(kel_test name)
  cmake_parse_arguments(ARG "GL" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GL)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/GLDriverThreads.cpp)
  endif()
  target_compile_options(${name} PRIVATE ${KEL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "KEL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

if(KEL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
