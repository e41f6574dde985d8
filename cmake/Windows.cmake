# The Windows build's own: the programs' icon, manifest and version information; beside the
# medium's programs, what they need to start where neither Qt nor the compiler is installed
# (target kxt_windows_runtime, which the medium waits for); and, on request, the medium as a zip
# and as one installer program (targets windows_zip and windows_installer).
set(kxt_windows_source ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows)
set(kxt_windows_build ${CMAKE_BINARY_DIR}/packaging/windows)
set(kxt_windows_icon ${kxt_windows_build}/kxt-generator.ico)

# The numbers Windows shows: 1.6.04 is 1.6.4.0.
set(kxt_windows_version_numbers)
foreach(part ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
        ${PROJECT_VERSION_TWEAK} 0 0 0)
    string(REGEX REPLACE "^0+([0-9])" "\\1" part ${part})
    list(APPEND kxt_windows_version_numbers ${part})
endforeach()
list(SUBLIST kxt_windows_version_numbers 0 4 kxt_windows_version_numbers)
list(JOIN kxt_windows_version_numbers "." kxt_windows_version)
list(JOIN kxt_windows_version_numbers "," kxt_windows_version_commas)

# kxt_windows_resources(<target> "<description>" "<file name as shipped>"): the program's icon,
# manifest and version information. Nothing outside Windows. Include this file before the
# folders that call it: the function reads the variables above.
function(kxt_windows_resources target description original_name)
    if(NOT WIN32)
        return()
    endif()
    set(kxt_windows_manifest ${kxt_windows_source}/program.manifest)
    set(rc ${kxt_windows_build}/${target}.rc)
    configure_file(${kxt_windows_source}/resources.rc.in ${rc} @ONLY)
    # A library of its own: the C++ options every target gets from kxt_config are no options
    # of windres.
    add_library(${target}_resources OBJECT ${rc})
    set_target_properties(${target}_resources PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    set_source_files_properties(${rc} PROPERTIES
        OBJECT_DEPENDS "${kxt_windows_icon};${kxt_windows_manifest}")
    add_dependencies(${target}_resources kxt_windows_icon)
    target_link_libraries(${target} PRIVATE ${target}_resources)
endfunction()

if(NOT WIN32)
    return()
endif()

# --- the icon --------------------------------------------------------------------------------

find_program(KXT_ICOTOOL icotool)
if(NOT KXT_ICOTOOL)
    message(FATAL_ERROR
        "icotool makes the programs' Windows icon: install icoutils (scripts/install-deps.sh)")
endif()
# Bitmaps up to 64 pixels, which every reader of icons takes; PNG for the two large sizes,
# which Windows reads and which would be a quarter of a megabyte as bitmaps.
set(kxt_windows_icon_inputs)
set(kxt_windows_icon_files)
foreach(size 16 24 32 48 64 128 256)
    set(png ${kxt_icon_dir}/${size}x${size}/kxt-generator.png)
    if(size GREATER 64)
        list(APPEND kxt_windows_icon_inputs --raw=${png})
    else()
        list(APPEND kxt_windows_icon_inputs ${png})
    endif()
    list(APPEND kxt_windows_icon_files ${png})
endforeach()
add_custom_command(
    OUTPUT ${kxt_windows_icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kxt_windows_build}
    COMMAND ${KXT_ICOTOOL} --create --output=${kxt_windows_icon} ${kxt_windows_icon_inputs}
    DEPENDS ${kxt_windows_icon_files}
    COMMENT "Making the Windows icon"
    VERBATIM)
add_custom_target(kxt_windows_icon DEPENDS ${kxt_windows_icon})
# The PNGs are kxt_icon_pictures' to draw (cmake/Icons.cmake).
add_dependencies(kxt_windows_icon kxt_icon_pictures)

# --- the runtime beside the medium's programs ------------------------------------------------

# The compiler's DLLs: where the compiler itself finds them.
set(kxt_windows_dll_dirs)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    get_filename_component(dir ${path} DIRECTORY)
    get_filename_component(dir ${dir} REALPATH)
    list(APPEND kxt_windows_dll_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES kxt_windows_dll_dirs)
# Windows's own DLLs are those the compiler has import libraries for.
find_library(KXT_WINDOWS_KERNEL32 kernel32)
get_filename_component(kxt_windows_system_libs ${KXT_WINDOWS_KERNEL32} DIRECTORY)

# Qt's translations are the host's (qt6-translations-l10n); .qm files are the same everywhere.
find_path(KXT_QT_TRANSLATIONS qt_de.qm
    PATHS ${QT_HOST_PATH}/share/qt6/translations /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KXT_QT_TRANSLATIONS)
    message(FATAL_ERROR "Qt's translations are missing: install qt6-translations-l10n")
endif()

set(kxt_windows_plugins
    $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
    $<TARGET_FILE:Qt6::QJpegPlugin>)
if(TARGET Qt6::QWindowsVistaStylePlugin)
    list(APPEND kxt_windows_plugins $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)
endif()

# Setup at the medium's root, the program and the player in DWin.
set(kxt_windows_medium ${CMAKE_BINARY_DIR}/medium)
set(kxt_windows_runtime_stamp ${kxt_windows_build}/runtime.stamp)
add_custom_command(
    OUTPUT ${kxt_windows_runtime_stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kxt_windows_medium}/DWin
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kxt-play> ${kxt_windows_medium}/DWin/kxt-play.exe
    COMMAND ${CMAKE_COMMAND}
        "-DPROGRAMS=$<TARGET_FILE:ZRTherapy>;$<TARGET_FILE:Setup>;$<TARGET_FILE:kxt-play>"
        "-DDESTINATIONS=${kxt_windows_medium};${kxt_windows_medium}/DWin"
        "-DDLL_DIRS=$<TARGET_FILE_DIR:Qt6::Core>;${kxt_windows_dll_dirs}"
        -DSYSTEM_LIBS=${kxt_windows_system_libs}
        "-DPLUGINS=${kxt_windows_plugins}"
        -DTRANSLATIONS=${KXT_QT_TRANSLATIONS}
        # The languages besides English, whose texts are Qt's own.
        "-DLANGUAGES=cs;de;sv;ru"
        -DQT_CONF=${kxt_windows_source}/qt.conf
        -DOBJDUMP=${CMAKE_OBJDUMP}
        -DSTRIP=${CMAKE_STRIP}
        -DSTAMP=${kxt_windows_runtime_stamp}
        -P ${kxt_windows_source}/Runtime.cmake
    DEPENDS ZRTherapy Setup kxt-play
        ${kxt_windows_source}/Runtime.cmake ${kxt_windows_source}/qt.conf
    COMMENT "Putting the runtime beside the medium's programs"
    VERBATIM)
# The licences of what the medium carries besides our own code, installed with the program
# (C:\WinZRT\licenses): Qt under the LGPL (with where its source comes from), GCC's runtime
# under its runtime exception, mingw-w64's threads library; Debian's copyright files name
# every part and its terms.
set(kxt_windows_licenses ${kxt_windows_medium}/DWin/licenses)
set(kxt_windows_license_files
    /usr/share/doc/libqt6core6/copyright Qt.txt
    /usr/share/common-licenses/LGPL-3 LGPL-3.txt
    /usr/share/common-licenses/GPL-3 GPL-3.txt
    /usr/share/doc/gcc-mingw-w64-base/copyright GCC-runtime.txt
    /usr/share/doc/mingw-w64-common/copyright mingw-w64.txt
    ${QT6_INSTALL_PREFIX}/kxt-qt-build.txt Qt-build.txt)
set(kxt_windows_license_outputs)
set(kxt_windows_license_commands)
while(kxt_windows_license_files)
    list(POP_FRONT kxt_windows_license_files from to)
    if(NOT EXISTS ${from})
        message(FATAL_ERROR "${from} is missing: the Windows medium ships it (scripts/install-deps.sh windows)")
    endif()
    list(APPEND kxt_windows_license_outputs ${kxt_windows_licenses}/${to})
    add_custom_command(OUTPUT ${kxt_windows_licenses}/${to}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${kxt_windows_licenses}
        COMMAND ${CMAKE_COMMAND} -E copy ${from} ${kxt_windows_licenses}/${to}
        DEPENDS ${from} VERBATIM)
endwhile()
configure_file(${kxt_windows_source}/licenses.txt.in ${kxt_windows_licenses}/README.txt
    NEWLINE_STYLE CRLF @ONLY)
add_custom_target(kxt_windows_runtime DEPENDS ${kxt_windows_runtime_stamp}
    ${kxt_windows_license_outputs})

# --- the zip and the installer ---------------------------------------------------------------

set(kxt_windows_package kxt-generator-${PROJECT_VERSION}-win64)
set(kxt_windows_stage ${kxt_windows_build}/${kxt_windows_package})
# The medium as shipped, which both are made of.
add_custom_target(windows_stage
    COMMAND ${CMAKE_COMMAND}
        -DMEDIUM=${kxt_windows_medium}
        -DSTAGE=${kxt_windows_stage}
        "-DPROGRAMS=Setup.exe;DWin/KXT GENER.exe;DWin/kxt-play.exe"
        -DSTRIP=${CMAKE_STRIP}
        -P ${kxt_windows_source}/Stage.cmake
    COMMENT "Laying out the medium as shipped"
    VERBATIM)
add_dependencies(windows_stage medium kxt_windows_runtime)

set(kxt_windows_zip ${CMAKE_BINARY_DIR}/${kxt_windows_package}.zip)
add_custom_target(windows_zip
    COMMAND ${CMAKE_COMMAND} -E rm -f ${kxt_windows_zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${kxt_windows_zip} --format=zip ${kxt_windows_package}
    WORKING_DIRECTORY ${kxt_windows_build}
    BYPRODUCTS ${kxt_windows_zip}
    COMMENT "Packing ${kxt_windows_package}.zip"
    VERBATIM)
add_dependencies(windows_zip windows_stage)

set(kxt_windows_installer ${CMAKE_BINARY_DIR}/KXT-Generator-${PROJECT_VERSION}-Setup.exe)
find_program(KXT_MAKENSIS makensis)
if(KXT_MAKENSIS)
    # Every warning is an error: NSIS warns of what it then silently leaves out.
    add_custom_target(windows_installer
        COMMAND ${KXT_MAKENSIS} -V2 -WX
            -DVERSION=${PROJECT_VERSION}
            -DFILE_VERSION=${kxt_windows_version}
            -DMEDIUM=${kxt_windows_stage}
            -DICON=${kxt_windows_icon}
            -DOUTFILE=${kxt_windows_installer}
            ${kxt_windows_source}/installer.nsi
        BYPRODUCTS ${kxt_windows_installer}
        COMMENT "Making KXT-Generator-${PROJECT_VERSION}-Setup.exe"
        VERBATIM)
else()
    add_custom_target(windows_installer
        COMMAND ${CMAKE_COMMAND} -E echo "makensis makes the installer: install nsis"
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
endif()
add_dependencies(windows_installer windows_stage kxt_windows_icon)
