# make install PREFIX=...: the libraries, the headers, the command, a CMake
# package (Veldrin::veldrin), a pkg-config file, the icons, the label
# catalogues and the manual.
include(CMakePackageConfigHelpers)

install(TARGETS cwrun veldrin_library EXPORT VeldrinTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} ${CMAKE_INSTALL_INCLUDEDIR}/veldrin)
install(TARGETS veldrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window-system module, beside the runtime that loads it.
install(TARGETS cwx11 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
# The screen-reader module, beside the runtime that loads it.
if(TARGET cwaccess)
  install(TARGETS cwaccess LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
endif()
# The Wayland screen, beside the runtime that loads it.
if(TARGET cwwayland)
  install(TARGETS cwwayland LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
endif()
# In a folder of their own, where no other package's cwrun.h can meet them;
# both the folder and its parent are on the include path that pkg-config and
# the CMake package give, so <veldrin.h> works as <veldrin/veldrin.h> does.
install(FILES include/veldrin/veldrin.h include/veldrin/cwrun.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/veldrin)
install(FILES resources/icons/CALENDAR.ICO resources/icons/TODAY.ICO
  DESTINATION ${CMAKE_INSTALL_DATADIR}/veldrin OPTIONAL)
# The label catalogues, where the installed runtime looks for them.
foreach(language ${VELDRIN_CATALOGUE_LANGUAGES})
  install(FILES ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/veldrin.mo
    DESTINATION ${CMAKE_INSTALL_DATADIR}/locale/${language}/LC_MESSAGES)
endforeach()
install(FILES docs/veldrin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(EXPORT VeldrinTargets NAMESPACE Veldrin::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Veldrin)
configure_package_config_file(packaging/VeldrinConfig.cmake.in
  ${CMAKE_BINARY_DIR}/packaging/VeldrinConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Veldrin)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/packaging/VeldrinConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/packaging/VeldrinConfig.cmake
  ${CMAKE_BINARY_DIR}/packaging/VeldrinConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Veldrin)

# Relative to the .pc file, so the package works wherever it is installed.
file(RELATIVE_PATH PC_PREFIX_FROM_PCFILEDIR /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(packaging/veldrin.pc.in ${CMAKE_BINARY_DIR}/packaging/veldrin.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/veldrin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
