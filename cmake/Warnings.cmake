# Warnings are errors on the project's own code only.
function(bonk_warnings target)
  set(flags -Wall -Wextra -Wpedantic -Werror)
  # GCC 12 at -O3 reports overlapping copies inside libstdc++'s own string concatenation
  # (a known false positive); it says nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND flags -Wno-restrict)
  endif()
  target_compile_options(${target} PRIVATE ${flags})
  # With link-time optimisation the compiler runs again when a program links, and warns again.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE ${flags})
  endif()
endfunction()

# A library of one engine module or game folder: every .cpp in the folder.
function(bonk_module target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} ${scope} ${ARG_DEPS})
  if(sources)
    bonk_warnings(${target})
  endif()
endfunction()

# One test program per folder of tests/, linked with the given libraries.
# NO_LEAK_CHECK: the GL driver keeps small allocations of its own until the process ends;
# LeakSanitizer cannot tell them from ours, so those tests run without it.
function(bonk_test_folder name)
  cmake_parse_arguments(ARG "NO_LEAK_CHECK" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_common GTest::gtest GTest::gtest_main GTest::gmock)
  bonk_warnings(${name})
  set(environment "")
  if(BONK_SANITIZE AND ARG_NO_LEAK_CHECK)
    set(environment ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${environment})
endfunction()
