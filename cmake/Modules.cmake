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

# tarn_add_tests([targets...])
#
# Builds the sources below the current folder into one test program, labelled with the folder's name.
function(tarn_add_tests)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME module)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  add_executable(${module}_tests ${sources})
  target_link_libraries(${module}_tests PRIVATE tarn_test_support ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    # An emulator is slow to start, so it runs the whole program as one test.
    add_test(NAME ${module} COMMAND ${module}_tests --gtest_brief=1)
    set_tests_properties(${module} PROPERTIES LABELS ${module} TIMEOUT 600)
  else()
    gtest_discover_tests(${module}_tests TEST_PREFIX ${module}/ DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS ${module} TIMEOUT 300)
  endif()
endfunction()
