# What `cmake --install` puts under the prefix (lib stands for CMAKE_INSTALL_LIBDIR):
#
#   lib/libwordmill.so*, libwmplatform.so*,     the library, its platform layer and the host libraries
#       libprefhold.so*, libspoolkit.so*        it loads, each with its SONAME links
#   lib/libwmxml.so, libwmlang.so               the XML documents and the language detector, modules
#                                               that the platform layer loads
#   lib/wordmill/wordmill, Plugbay.so           the command's application folder: the program and the
#                                               modules it loads (plug-ins for the command go here too)
#   bin/wordmill                                a link to the program, which keeps that folder its own
#   include/wordmill/{wordmill,platform}/*.h    the include root (installed by include/CMakeLists.txt)
#   lib/cmake/Wordmill/                         find_package(Wordmill): the target Wordmill::Wordmill
#   lib/pkgconfig/wordmill.pc
#   share/man/man1/wordmill.1
#
# Every installed file finds the others by relative paths alone, so the prefix can be moved.
include(CMakePackageConfigHelpers)

# The headers have a root of their own: their platform/ folder stays out of the system's include folder.
set(WORDMILL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/wordmill)
# The library loads modules from the folder of the running program, so the command lives beside them.
set(WORDMILL_INSTALL_APPDIR ${CMAKE_INSTALL_LIBDIR}/wordmill)
set(WORDMILL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Wordmill)
set(WORDMILL_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# wordmill_relative(OUT FROM TO): the path from one installed folder to another, for links and RPATHs.
function(wordmill_relative out from to)
  cmake_path(ABSOLUTE_PATH from BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} NORMALIZE)
  cmake_path(ABSOLUTE_PATH to BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} NORMALIZE)
  file(RELATIVE_PATH path ${from} ${to})
  string(REGEX REPLACE "/$" "" path "${path}")
  if(path STREQUAL "")
    set(path .)
  endif()
  set(${out} ${path} PARENT_SCOPE)
endfunction()

set(shared_libraries wmplatform prefhold spoolkit wordmill)
set_target_properties(${shared_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(wordmill PROPERTIES EXPORT_NAME Wordmill)
target_include_directories(wmplatform PUBLIC $<INSTALL_INTERFACE:${WORDMILL_INSTALL_INCLUDEDIR}>)
install(TARGETS ${shared_libraries} EXPORT WordmillTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The platform layer's modules, which it loads from its own folder.
set_target_properties(wmxml wmlang PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS wmxml wmlang LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

wordmill_relative(app_to_libraries ${WORDMILL_INSTALL_APPDIR} ${CMAKE_INSTALL_LIBDIR})
set_target_properties(wordmill_command Plugbay PROPERTIES INSTALL_RPATH "$ORIGIN/${app_to_libraries}")
install(TARGETS wordmill_command RUNTIME DESTINATION ${WORDMILL_INSTALL_APPDIR})
install(TARGETS Plugbay LIBRARY DESTINATION ${WORDMILL_INSTALL_APPDIR})

wordmill_relative(bin_to_app ${CMAKE_INSTALL_BINDIR} ${WORDMILL_INSTALL_APPDIR})
get_target_property(program wordmill_command OUTPUT_NAME)
set(command_link ${CMAKE_CURRENT_BINARY_DIR}/install/${program})
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/install)
file(CREATE_LINK ${bin_to_app}/${program} ${command_link} SYMBOLIC)
install(FILES ${command_link} DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${PROJECT_SOURCE_DIR}/host/command/wordmill.1.in ${CMAKE_CURRENT_BINARY_DIR}/install/wordmill.1 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/install/wordmill.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/WordmillConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/install/WordmillConfig.cmake
                              INSTALL_DESTINATION ${WORDMILL_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/install/WordmillConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(EXPORT WordmillTargets NAMESPACE Wordmill:: DESTINATION ${WORDMILL_INSTALL_CMAKEDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/install/WordmillConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/install/WordmillConfigVersion.cmake
        DESTINATION ${WORDMILL_INSTALL_CMAKEDIR})

wordmill_relative(pkgconfig_to_prefix ${WORDMILL_INSTALL_PKGCONFIGDIR} .)
wordmill_relative(prefix_to_libraries . ${CMAKE_INSTALL_LIBDIR})
wordmill_relative(prefix_to_headers . ${WORDMILL_INSTALL_INCLUDEDIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/wordmill.pc.in ${CMAKE_CURRENT_BINARY_DIR}/install/wordmill.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/install/wordmill.pc DESTINATION ${WORDMILL_INSTALL_PKGCONFIGDIR})
