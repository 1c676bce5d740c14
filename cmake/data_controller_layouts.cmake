# The "Keys Layout" window's pictures of the arcade controllers, rendered from our SVG drawings.
set(zv_controls_dir ${ZV_PROGRAM_DIR}/resources/images/browse_controls)
set(zv_controls_files)
foreach(name Devastator2 HotRodSE SlikStik X-Arcade)
  set(src ${CMAKE_SOURCE_DIR}/data/resources/images/browse_controls/${name}.svg)
  add_custom_command(OUTPUT ${zv_controls_dir}/${name}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zv_controls_dir}
    COMMAND tool_render_icon ${src} ${zv_controls_dir}/${name}.png 800x500
    DEPENDS ${src} tool_render_icon
    VERBATIM)
  list(APPEND zv_controls_files ${zv_controls_dir}/${name}.png)
endforeach()
add_custom_target(zv_controller_layouts ALL DEPENDS ${zv_controls_files})
add_dependencies(zv_data zv_controller_layouts)
