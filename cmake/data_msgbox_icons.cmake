# The message box icons: our SVG drawings rendered into the ".ico" files the program loads.
set(zv_msgbox_icon_dir ${ZV_PROGRAM_DIR}/resources/main_icons/msgbox_icons)
set(zv_msgbox_icons)
foreach(name info error question cmdline warning)
  set(src ${CMAKE_SOURCE_DIR}/data/resources/main_icons/msgbox_icons/${name}.svg)
  set(out ${zv_msgbox_icon_dir}/${name}.ico)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zv_msgbox_icon_dir}
    COMMAND tool_render_icon ${src} ${out} 128
    DEPENDS ${src} tool_render_icon
    VERBATIM)
  list(APPEND zv_msgbox_icons ${out})
endforeach()
add_custom_target(zv_msgbox_icons ALL DEPENDS ${zv_msgbox_icons})
add_dependencies(zv_data zv_msgbox_icons)
