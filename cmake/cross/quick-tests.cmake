# Read after project() by the builds of make cross-test (CMAKE_PROJECT_INCLUDE): the unit tests
# parse GoogleTest's header once a build instead of once a file, which is most of their compile
# time; five builds side by side feel it. The code under test is compiled as before.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zarnok_quick_tests)
function(_zarnok_quick_tests)
  if(TARGET zarnok_unit)
    target_precompile_headers(zarnok_unit PRIVATE <gtest/gtest.h>)
  endif()
endfunction()
