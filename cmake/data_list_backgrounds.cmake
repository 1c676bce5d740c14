# The games list's default background picture in Night Mode, "resources/images/bkgrd_dark.png",
# a tile rendered from our SVG drawing.
set(zv_list_background_src ${CMAKE_SOURCE_DIR}/data/resources/images/bkgrd_dark.svg)
set(zv_list_background ${ZV_PROGRAM_DIR}/resources/images/bkgrd_dark.png)
add_custom_command(OUTPUT ${zv_list_background}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_PROGRAM_DIR}/resources/images
  COMMAND tool_render_icon ${zv_list_background_src} ${zv_list_background} 64
  DEPENDS ${zv_list_background_src} tool_render_icon
  VERBATIM)
add_custom_target(zv_list_backgrounds ALL DEPENDS ${zv_list_background})
add_dependencies(zv_data zv_list_backgrounds)
