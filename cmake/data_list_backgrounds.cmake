# The games list's default background pictures, "resources/images/bkgrd_dark.png" (Night Mode) and
# "resources/images/zv_bk.png" (light mode), tiles rendered from our SVG drawings.
set(zv_list_backgrounds)
foreach(name bkgrd_dark zv_bk)
  set(source ${CMAKE_SOURCE_DIR}/data/resources/images/${name}.svg)
  set(picture ${ZV_PROGRAM_DIR}/resources/images/${name}.png)
  add_custom_command(OUTPUT ${picture}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_PROGRAM_DIR}/resources/images
    COMMAND tool_render_icon ${source} ${picture} 64
    DEPENDS ${source} tool_render_icon
    VERBATIM)
  list(APPEND zv_list_backgrounds ${picture})
endforeach()
add_custom_target(zv_list_backgrounds ALL DEPENDS ${zv_list_backgrounds})
add_dependencies(zv_data zv_list_backgrounds)
