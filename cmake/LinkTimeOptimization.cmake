# Release builds optimise across files at link time. The sanitizer and fuzzer builds keep
# ordinary links: they are for finding faults, and their links stay quick.
function(bonk_link_time_optimization)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR BONK_SANITIZE OR BONK_FUZZ)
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
