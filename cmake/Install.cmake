# Installing for a desktop user on Linux: `cmake --install` places the programs, the
# installation medium with Setup, two menu entries, icons, manual pages and AppStream metadata;
# `cpack` makes a .deb of the same. Without Setup having run once, the program finds no
# pictures or sample programs.
if(WIN32)
    return()
endif()
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/MediumBuildFiles.cmake)

set(kxt_packaging_source ${CMAKE_CURRENT_LIST_DIR}/../packaging)
set(kxt_packaging_build ${CMAKE_BINARY_DIR}/packaging)

# Debian's directories are 0755 whatever the umask of whoever builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS ZRTherapy DeviceSim kxt-play RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The medium holds programs, so it lies below lib/, not share/: the package's private folder,
# not the multiarch one.
set(kxt_medium_destination lib/kxt-generator/medium)
install(DIRECTORY ${CMAKE_BINARY_DIR}/medium/ DESTINATION ${kxt_medium_destination}
    USE_SOURCE_PERMISSIONS
    ${kxt_medium_build_files}
    PATTERN kxt_picgen EXCLUDE
    # The two programs come below: Setup as a target, so it is stripped like the others, and
    # the main program as a link to the installed one.
    PATTERN Setup EXCLUDE
    PATTERN "KXT GENER.exe" EXCLUDE)
install(TARGETS Setup RUNTIME DESTINATION ${kxt_medium_destination})

# The compiler's name and version (.comment) is of no use in a shipped program: taken out of
# the installed ones, after they are stripped.
find_program(KXT_OBJCOPY NAMES objcopy ${CMAKE_OBJCOPY})
if(KXT_OBJCOPY)
    foreach(shipped ${CMAKE_INSTALL_BINDIR}/ZRTherapy ${CMAKE_INSTALL_BINDIR}/DeviceSim
            ${CMAKE_INSTALL_BINDIR}/kxt-play
            ${kxt_medium_destination}/Setup)
        install(CODE "execute_process(COMMAND \"${KXT_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${shipped}\" COMMAND_ERROR_IS_FATAL ANY)")
    endforeach()
endif()

# Relative links, so that they hold under any prefix and in the package's staging folder.
# The medium's program being a link is what tells Setup that this medium is the installed one,
# whose program a per-user installation links to instead of copying.
function(kxt_install_link target link destination)
    file(RELATIVE_PATH relative /${destination} /${target})
    file(MAKE_DIRECTORY ${kxt_packaging_build}/links/${destination})
    file(CREATE_LINK ${relative} "${kxt_packaging_build}/links/${destination}/${link}" SYMBOLIC)
    install(FILES "${kxt_packaging_build}/links/${destination}/${link}" DESTINATION ${destination})
endfunction()
kxt_install_link(${CMAKE_INSTALL_BINDIR}/ZRTherapy "KXT GENER.exe" ${kxt_medium_destination}/DWin)
# Setup under a name of its own in the PATH: the medium's Setup finds its medium through the
# link (it installs from the folder its executable lies in).
kxt_install_link(${kxt_medium_destination}/Setup kxt-generator-setup ${CMAKE_INSTALL_BINDIR})

# The adapter's access rule goes where udev reads the rules of installed packages: not the
# multiarch library folder. Under /usr/local it is only a copy to place in /etc/udev/rules.d.
install(FILES ${kxt_packaging_source}/60-kxt-generator.rules DESTINATION lib/udev/rules.d)

# The player's completion, where bash-completion loads it the first time kxt-play is completed.
install(FILES ${kxt_packaging_source}/bash-completion/kxt-play
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Icons: the SVG, and its PNG renderings (cmake/Icons.cmake) in the sizes docks, menus and task
# switchers ask for.
install(FILES ${kxt_packaging_source}/kxt-generator.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS kxt_icon_sizes)
    install(FILES ${kxt_icon_dir}/${size}x${size}/kxt-generator.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages, compressed as Debian keeps them (no name or time stamp in the gzip header).
set(kxt_man_pages)
foreach(page ZRTherapy DeviceSim kxt-generator-setup kxt-play)
    set(VERSION ${PROJECT_VERSION})
    configure_file(${kxt_packaging_source}/man/${page}.1 ${kxt_packaging_build}/man/${page}.1 @ONLY)
    add_custom_command(
        OUTPUT ${kxt_packaging_build}/man/${page}.1.gz
        COMMAND gzip -9nkf ${page}.1
        WORKING_DIRECTORY ${kxt_packaging_build}/man
        DEPENDS ${kxt_packaging_build}/man/${page}.1
        VERBATIM)
    list(APPEND kxt_man_pages ${kxt_packaging_build}/man/${page}.1.gz)
    install(FILES ${kxt_packaging_build}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The maintainer named in the package, its changelog and its copyright file. Build folders
# made before the address was required keep the old default; it is replaced here.
set(KXT_PACKAGE_MAINTAINER "KXT Generator developers <kxt-generator@example.org>"
    CACHE STRING "Maintainer named in the .deb: a name and an e-mail address")
if(KXT_PACKAGE_MAINTAINER STREQUAL "KXT Generator developers")
    set(KXT_PACKAGE_MAINTAINER "KXT Generator developers <kxt-generator@example.org>"
        CACHE STRING "Maintainer named in the .deb: a name and an e-mail address" FORCE)
endif()
if(NOT KXT_PACKAGE_MAINTAINER MATCHES "<[^<>@ ]+@[^<>@ ]+>$")
    message(WARNING "KXT_PACKAGE_MAINTAINER names no e-mail address: lintian refuses the package")
endif()
configure_file(${kxt_packaging_source}/copyright.in ${kxt_packaging_build}/copyright @ONLY)
configure_file(${kxt_packaging_source}/changelog.in ${kxt_packaging_build}/changelog @ONLY)
add_custom_command(
    OUTPUT ${kxt_packaging_build}/changelog.gz
    COMMAND gzip -9nkf changelog
    WORKING_DIRECTORY ${kxt_packaging_build}
    DEPENDS ${kxt_packaging_build}/changelog
    VERBATIM)
set(kxt_doc_destination ${CMAKE_INSTALL_DATADIR}/doc/kxt-generator)
install(FILES ${kxt_packaging_build}/copyright ${kxt_packaging_build}/changelog.gz
    DESTINATION ${kxt_doc_destination})

configure_file(${kxt_packaging_source}/kxt-generator.metainfo.xml.in
    ${kxt_packaging_build}/kxt-generator.metainfo.xml @ONLY)
install(FILES ${kxt_packaging_build}/kxt-generator.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# What lintian would say of the medium's layout, said once with the reason.
install(FILES ${kxt_packaging_source}/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kxt-generator)

add_custom_target(kxt_packaging_files ALL
    DEPENDS ${kxt_man_pages} ${kxt_packaging_build}/changelog.gz)
# The icons are kxt_icon_pictures' to draw: one target owns their rule.
add_dependencies(kxt_packaging_files kxt_icon_pictures)
# Everything the package ships, and nothing else: what `make package` builds.
add_custom_target(kxt_shipped DEPENDS ZRTherapy Setup DeviceSim kxt-play medium kxt_packaging_files)

# The menu entries and the player's unit name installed paths, so they are written when the
# prefix is known: at install time (`cmake --install --prefix`, or cpack's own prefix).
install(CODE "set(kxt_packaging [[${kxt_packaging_source}]])
set(kxt_staging [[${kxt_packaging_build}]])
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
# The player as a user service (kxt-play@NAME), where systemd looks for the units of
# packages, starting the player where it is installed.
file(READ "${kxt_packaging}/kxt-play@.service.in" text)
string(REPLACE "@BINDIR@" "${CMAKE_INSTALL_PREFIX}/${kxt_bindir}" text "${text}")
file(WRITE "${kxt_staging}/kxt-play@.service" "${text}")
file(INSTALL "${kxt_staging}/kxt-play@.service"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/user")
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kxt-generator)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "frequency-therapy device controller with its installer")
set(CPACK_PACKAGE_DESCRIPTION
    "KXT Generator plays therapy programs, lists of frequencies and
durations, on a frequency-therapy device attached to a USB serial adapter.
It keeps a file for every client and writes a protocol of every session.

The package holds the program ZRTherapy, the installation medium with its
installer (kxt-generator-setup, which each user runs once), the player
kxt-play that plays programs without a window (also as a user service),
the virtual device DeviceSim for trying the program without the hardware,
and a udev rule that lets the user at the seat open the device's adapter.")
set(CPACK_PACKAGE_CONTACT ${KXT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KXT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Reload udev's rules, so that an adapter already plugged in is let in at once.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${kxt_packaging_source}/postinst ${kxt_packaging_source}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The window system's platform plugin and the translations of Qt's own texts (buttons, the
# file dialog) are loaded, not linked: name them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
# A Wayland-only session needs Qt's Wayland plugin to show the window at all; PDFs and web
# pages open through the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
find_program(KXT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KXT_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
        ", libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6serialport6 (>= 6.4), libqt6svg6 (>= 6.4)")
endif()
include(CPack)
