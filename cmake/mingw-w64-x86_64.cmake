# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64-posix).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH=<Qt for Windows> ...
#
# The same file builds Qt Base for Windows (scripts/windows-qt.sh) and our own tree against it, so
# both use one compiler. It names only the compiler and where to look for Windows libraries:
# warnings, hardening and the like belong to the project that is built, and anything added here
# rebuilds the cached Qt.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_kxt_mingw x86_64-w64-mingw32)
# The -posix variant: its libstdc++ has std::thread, std::mutex and friends; the -win32 one of
# GCC 12 does not. The plain names are alternatives the machine may point at either.
set(CMAKE_C_COMPILER ${_kxt_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_kxt_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_kxt_mingw}-windres)
# CMake guesses the binutils from the compiler's name and misses because of the -posix suffix;
# the host's own strip and ar do not know PE files.
set(CMAKE_AR ${_kxt_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_kxt_mingw}-ranlib CACHE FILEPATH "")
set(CMAKE_NM ${_kxt_mingw}-nm CACHE FILEPATH "")
set(CMAKE_STRIP ${_kxt_mingw}-strip CACHE FILEPATH "")
set(CMAKE_OBJCOPY ${_kxt_mingw}-objcopy CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${_kxt_mingw}-objdump CACHE FILEPATH "")

# Libraries, headers and CMake packages come from the Windows side only, so a cross build never
# quietly picks up a Linux library from /usr (Debian's Linux Qt above all); programs run on the
# build machine. Qt finds its Linux host tools through QT_HOST_PATH on its own.
set(CMAKE_FIND_ROOT_PATH /usr/${_kxt_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A Windows library installed outside the compiler's root (our Qt for Windows in the cache) is
# named in CMAKE_PREFIX_PATH; each such prefix becomes a search root too. CMake would re-root
# the prefix under itself (<prefix>/<prefix>), so its lib/cmake folder is what gets searched,
# as Qt's own toolchain file does.
foreach(_kxt_prefix IN LISTS CMAKE_PREFIX_PATH)
    if(NOT _kxt_prefix MATCHES "/lib/cmake/?$" AND IS_DIRECTORY "${_kxt_prefix}/lib/cmake")
        list(PREPEND CMAKE_FIND_ROOT_PATH "${_kxt_prefix}")
        list(APPEND _kxt_package_dirs "${_kxt_prefix}/lib/cmake")
    endif()
endforeach()
if(_kxt_package_dirs)
    list(PREPEND CMAKE_PREFIX_PATH ${_kxt_package_dirs})
    list(REMOVE_DUPLICATES CMAKE_PREFIX_PATH)
    list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
endif()
unset(_kxt_prefix)
unset(_kxt_package_dirs)
