include(CMakeFindDependencyMacro)
find_dependency(Microsoft.GSL)

include(${CMAKE_CURRENT_LIST_DIR}/TarnNCTargets.cmake)
