include(CMakePackageConfigHelpers)

# Public headers are every header of the public folders except the internal
# ones named below; the OS layer folder and service/internal are never
# installed.
set(CVN_PUBLIC_HEADER_DIRS CVNCommonTools service service/records connection)
set(CVN_PRIVATE_HEADERS
  CVNCommonTools/Logger.h)
set(CVN_PRIVATE_HEADER_PATTERNS
  "^connection/Sqlite.*\\.h$")

foreach(dir IN LISTS CVN_PUBLIC_HEADER_DIRS)
  file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  foreach(header IN LISTS headers)
    if(header IN_LIST CVN_PRIVATE_HEADERS)
      continue()
    endif()
    set(private FALSE)
    foreach(pattern IN LISTS CVN_PRIVATE_HEADER_PATTERNS)
      if(header MATCHES "${pattern}")
        set(private TRUE)
      endif()
    endforeach()
    if(NOT private)
      install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/CVNService/${dir})
    endif()
  endforeach()
endforeach()

install(TARGETS Marlix CVNService EXPORT CVNServiceTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT CVNServiceTargets
  NAMESPACE CorvaneSpace::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/CVNService)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/CVNServiceConfig.cmake.in
  ${PROJECT_BINARY_DIR}/CVNServiceConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/CVNService)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CVNServiceConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/CVNServiceConfig.cmake
  ${PROJECT_BINARY_DIR}/CVNServiceConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/CVNService)

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(CVN_LIB_SUFFIX D)
else()
  set(CVN_LIB_SUFFIX "")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/CVNService.pc.in ${PROJECT_BINARY_DIR}/CVNService.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/CVNService.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
