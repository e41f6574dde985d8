# Installing for a desktop user on Linux: `cmake --install` places the programs, the
# installation medium with Setup, two menu entries and an icon; `cpack` makes a .deb of the
# same. Without Setup having run once, the program finds no pictures or sample programs.
if(WIN32)
    return()
endif()
include(GNUInstallDirs)

install(TARGETS ZRTherapy DeviceSim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(kxt_medium_destination ${CMAKE_INSTALL_DATADIR}/kxt-generator/medium)
install(DIRECTORY ${CMAKE_BINARY_DIR}/medium/ DESTINATION ${kxt_medium_destination}
    USE_SOURCE_PERMISSIONS
    # The build's own files that share the medium's folder.
    PATTERN CMakeFiles EXCLUDE
    PATTERN "*_autogen" EXCLUDE
    PATTERN ".rcc" EXCLUDE
    PATTERN PicWzrt EXCLUDE
    PATTERN window EXCLUDE
    PATTERN "*.cmake" EXCLUDE
    PATTERN "*.a" EXCLUDE
    PATTERN kxt_picgen EXCLUDE)

# The adapter's access rule goes where udev reads the rules of installed packages: not the
# multiarch library folder. Under /usr/local it is only a copy to place in /etc/udev/rules.d.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/60-kxt-generator.rules
    DESTINATION lib/udev/rules.d)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/kxt-generator.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The menu entries name installed paths, so they are written when the prefix is known: at
# install time (`cmake --install --prefix`, or cpack's own prefix).
install(CODE "set(kxt_packaging [[${CMAKE_CURRENT_LIST_DIR}/../packaging]])
set(kxt_staging [[${CMAKE_BINARY_DIR}/packaging]])
set(kxt_bindir [[${CMAKE_INSTALL_BINDIR}]])
set(kxt_datadir [[${CMAKE_INSTALL_DATADIR}]])
set(kxt_medium [[${kxt_medium_destination}]])")
install(CODE [[
foreach(entry kxt-generator kxt-generator-setup)
    file(READ "${kxt_packaging}/${entry}.desktop.in" text)
    string(REPLACE "@BINDIR@" "${CMAKE_INSTALL_PREFIX}/${kxt_bindir}" text "${text}")
    string(REPLACE "@MEDIUM@" "${CMAKE_INSTALL_PREFIX}/${kxt_medium}" text "${text}")
    file(WRITE "${kxt_staging}/${entry}.desktop" "${text}")
    file(INSTALL "${kxt_staging}/${entry}.desktop"
         DESTINATION "${CMAKE_INSTALL_PREFIX}/${kxt_datadir}/applications")
endforeach()
]])

set(KXT_PACKAGE_MAINTAINER "KXT Generator developers" CACHE STRING "Maintainer named in the .deb")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kxt-generator)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Drives a frequency-therapy device over a serial port; with its installer and a virtual device")
set(CPACK_PACKAGE_CONTACT ${KXT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Reload udev's rules, so that an adapter already plugged in is let in at once.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/../packaging/postinst ${CMAKE_CURRENT_LIST_DIR}/../packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The window system's platform plugin is loaded, not linked: name it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
find_program(KXT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KXT_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
        ", libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6serialport6 (>= 6.4)")
endif()
include(CPack)
