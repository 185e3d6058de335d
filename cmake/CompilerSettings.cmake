set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_COMPILE_WARNING_AS_ERROR ${TARN_WARNINGS_AS_ERRORS})

# Windows finds a DLL beside the program that loads it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

find_program(TARN_CCACHE ccache)
if(TARN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # Paths are hashed relative to the source tree, so that all checkouts share one cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${TARN_CCACHE})
endif()

if(MSVC)
  add_compile_options(/W4 /utf-8 /fp:precise)
else()
  # No fused multiply-add and never fast-math: NaN and infinity are markers, and some comparisons are exact.
  add_compile_options(-ffp-contract=off -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports overlapping copies inside std::string that cannot happen.
    add_compile_options(-Wno-restrict)
  else()
    # A stream overrides the overloads of an event that it cares about and is called through its base.
    add_compile_options(-Wno-overloaded-virtual)
  endif()
endif()

if(TARN_SANITIZERS)
  add_compile_options(-fsanitize=${TARN_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${TARN_SANITIZERS})
endif()
if(TARN_LIBFUZZER)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
