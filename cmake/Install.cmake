include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/TarnNC)
install(TARGETS TarnNC10 EXPORT TarnNCTargets FILE_SET HEADERS)
install(EXPORT TarnNCTargets NAMESPACE Tarn:: DESTINATION ${package_folder})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TarnNCConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/TarnNCConfig.cmake ${PROJECT_BINARY_DIR}/TarnNCConfigVersion.cmake
        DESTINATION ${package_folder})
