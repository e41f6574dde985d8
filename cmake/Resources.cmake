# A static library carrying pictures the build draws as Qt resources under `PREFIX`. The
# pictures are made by the target `DRAWN_BY`; the library and the rules Qt adds for its
# resources wait for it, so that no compile reads a picture before it is drawn.
function(kxt_add_drawn_resources name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;BASE;DRAWN_BY" "FILES")
    add_library(${name} STATIC)
    target_link_libraries(${name} PUBLIC kxt_config Qt6::Core)
    set_source_files_properties(${arg_FILES} PROPERTIES GENERATED TRUE)
    qt_add_resources(${name} ${name}
        PREFIX ${arg_PREFIX}
        BASE ${arg_BASE}
        FILES ${arg_FILES}
        OUTPUT_TARGETS resource_targets)
    add_dependencies(${name} ${arg_DRAWN_BY})
    foreach(resource_target IN LISTS resource_targets)
        add_dependencies(${resource_target} ${arg_DRAWN_BY})
    endforeach()
endfunction()
