# Release builds optimise across files at link time. The sanitizer and fuzzer builds keep
# ordinary links: they are for finding faults, and their links stay quick.
# Every program then redoes the whole-program step when it links, so an edit to the engine
# relinks slowly; configure with -DBONK_LTO=OFF for quick edit-and-test rounds.
option(BONK_LTO "Optimise Release builds at link time" ON)

function(bonk_link_time_optimization)
  if(NOT BONK_LTO OR NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR BONK_SANITIZE OR BONK_FUZZ)
    return()
  endif()
  include(CheckIPOSupported)
  check_ipo_supported(RESULT supported OUTPUT output LANGUAGES CXX)
  if(NOT supported)
    message(STATUS "Link-time optimisation is not available here: ${output}")
    return()
  endif()
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON PARENT_SCOPE)
endfunction()
