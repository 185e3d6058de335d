# tarn_add_module([PUBLIC targets...] [PRIVATE targets...])
#
# Makes every source and header below the current folder a part of the library. Headers in a folder named detail
# are private; the others are the module's public face.
function(tarn_add_module)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS *.h)
  list(FILTER headers EXCLUDE REGEX "/detail/")
  target_sources(TarnNC10 PRIVATE ${sources} PUBLIC FILE_SET HEADERS FILES ${headers})
  target_link_libraries(TarnNC10 PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# How long CTest lets a test run, in seconds, before it stops it and counts it failed. The limit is there to end a
# test that does not end, never to judge a slow one: it is some fifty times what the slowest case takes in an
# optimised build. Sanitizers and an emulator do the same work 5 to 25 times slower, so their builds get six times as
# long: half an hour, over ten times what their slowest case (or, under the emulator, program) takes on a machine busy
# at twice its cores, and short enough that a test that hangs is reported within a CI run. The tests see it as
# TARN_TEST_TIME_LIMIT.
set(TARN_TEST_TIME_LIMIT 300)
if(TARN_SANITIZERS OR CMAKE_CROSSCOMPILING)
  math(EXPR TARN_TEST_TIME_LIMIT "${TARN_TEST_TIME_LIMIT} * 6")
endif()

# tarn_add_tests([targets...])
#
# Builds the sources below the current folder into one test program, labelled with the folder's name.
function(tarn_add_tests)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME module)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  add_executable(${module}_tests ${sources})
  target_link_libraries(${module}_tests PRIVATE tarn_test_support ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    # An emulator is slow to start, so it runs the whole program as one test. Its output names each case as it
    # starts, so that a program stopped at its time limit shows which case did not end.
    add_test(NAME ${module} COMMAND ${module}_tests)
    set_tests_properties(${module} PROPERTIES LABELS ${module} TIMEOUT ${TARN_TEST_TIME_LIMIT})
  else()
    gtest_discover_tests(${module}_tests TEST_PREFIX ${module}/ DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS ${module} TIMEOUT ${TARN_TEST_TIME_LIMIT})
  endif()
endfunction()
