# The interface icons (status, systems, emulators, tool bar, filters, menus, media, overlays and the
# alternate set), drawn at build time into the program folder.
set(zv_icons_stamp ${CMAKE_BINARY_DIR}/interface_icons.stamp)
add_custom_command(OUTPUT ${zv_icons_stamp}
  COMMAND tool_make_icons ${ZV_PROGRAM_DIR} ${CMAKE_SOURCE_DIR}/data/arcade/filters/mame_filters.ini
  COMMAND ${CMAKE_COMMAND} -E touch ${zv_icons_stamp}
  DEPENDS tool_make_icons ${CMAKE_SOURCE_DIR}/data/arcade/filters/mame_filters.ini
  COMMENT "Drawing the interface icons"
  VERBATIM)
add_custom_target(zv_interface_icons ALL DEPENDS ${zv_icons_stamp})
add_dependencies(zv_interface_icons zv_data)
add_dependencies(Zorvane zv_interface_icons)
