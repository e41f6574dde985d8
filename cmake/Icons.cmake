# The program's icon: PNG renderings of packaging/kxt-generator.svg, drawn at build time, in the
# sizes docks, menus and task switchers ask for. The package installs them; the programs carry
# them as resources (:/icons/<size>x<size>/kxt-generator.png), so that nothing is drawn at start.
find_program(KXT_RSVG_CONVERT rsvg-convert)
if(NOT KXT_RSVG_CONVERT)
    message(FATAL_ERROR
        "rsvg-convert draws the program's icons: install librsvg2-bin (scripts/install-deps.sh)")
endif()
set(kxt_icon_svg ${CMAKE_CURRENT_LIST_DIR}/../packaging/kxt-generator.svg)
set(kxt_icon_dir ${CMAKE_BINARY_DIR}/packaging/icons)
set(kxt_icon_sizes 16 22 24 32 48 64 128 256)
set(kxt_icons)
foreach(size IN LISTS kxt_icon_sizes)
    set(icon ${kxt_icon_dir}/${size}x${size}/kxt-generator.png)
    add_custom_command(
        OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${kxt_icon_dir}/${size}x${size}
        COMMAND ${KXT_RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio
                --output ${icon} ${kxt_icon_svg}
        DEPENDS ${kxt_icon_svg}
        VERBATIM)
    list(APPEND kxt_icons ${icon})
endforeach()
add_custom_target(kxt_icon_pictures DEPENDS ${kxt_icons})

kxt_add_drawn_resources(kxt_app_icon
    PREFIX "/icons"
    BASE ${kxt_icon_dir}
    FILES ${kxt_icons}
    DRAWN_BY kxt_icon_pictures)
