# Lays out what the zip and the installer ship: the medium without the build's own files that
# share its folder, with our programs stripped of their debug information and symbols (the
# medium keeps them, for debugging the build).
#
#   cmake -DMEDIUM=<dir> -DSTAGE=<dir> -DPROGRAMS=<path in the medium;...> -DSTRIP=<strip>
#         -P Stage.cmake
cmake_minimum_required(VERSION 3.25)

foreach(input MEDIUM STAGE PROGRAMS STRIP)
    if(NOT DEFINED ${input})
        message(FATAL_ERROR "Stage.cmake needs -D${input}=...")
    endif()
endforeach()

# Whole every time: a file the medium no longer holds must not linger in the package.
file(REMOVE_RECURSE ${STAGE})
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/MediumBuildFiles.cmake)
file(COPY ${MEDIUM}/ DESTINATION ${STAGE} ${kxt_medium_build_files})

# Only ours: what else the medium holds (the driver package, sibling programs) ships as it came.
foreach(program IN LISTS PROGRAMS)
    if(NOT EXISTS "${STAGE}/${program}")
        message(FATAL_ERROR "${MEDIUM} has no ${program}: build the medium first")
    endif()
    execute_process(COMMAND ${STRIP} --strip-all "${STAGE}/${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
