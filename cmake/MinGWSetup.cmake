# /usr/include holds the C library of Linux and must stay off the search path. The packages that live there are
# reached through links instead.
list(APPEND CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES /usr/include)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/include)
foreach(package gsl nlohmann)
  file(CREATE_LINK /usr/include/${package} ${PROJECT_BINARY_DIR}/include/${package} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${PROJECT_BINARY_DIR}/include)

add_compile_options(-Wa,-mbig-obj)

foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(COPY ${path} DESTINATION ${PROJECT_BINARY_DIR}/bin)
endforeach()
