# Shared compile settings and helpers for every target.

add_library(halvorn_options INTERFACE)
target_compile_options(halvorn_options INTERFACE -Wall -Wextra -Wpedantic -Werror
  # Descriptor structs are filled with designated initializers that leave
  # defaulted members out on purpose.
  -Wno-missing-field-initializers)
target_include_directories(halvorn_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(halvorn_options INTERFACE
  HALVORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

if(HALVORN_SANITIZE)
  target_compile_options(halvorn_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(halvorn_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(halvorn_options INTERFACE HALVORN_SANITIZE=1)
endif()

# halvorn_library(<name> SOURCES ... [DEPS ...])
function(halvorn_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC halvorn_options ${ARG_DEPS})
endfunction()

# halvorn_test(<name> SOURCES ... [DEPS ...]) — one gtest executable, registered
# test by test with CTest so that failures name the case.
function(halvorn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE halvorn_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# Counts every heap allocation of the process that links it (it replaces the
# global operator new): for "allocates nothing" tests and benchmarks, each in
# an executable of its own.
add_library(halvorn_alloc_counter STATIC ${PROJECT_SOURCE_DIR}/tests/support/alloc_counter.cpp)
target_link_libraries(halvorn_alloc_counter PUBLIC halvorn_options)
