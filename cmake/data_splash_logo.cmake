# The status window's logo at its three sizes, rendered from our SVG drawing.
set(zv_logo_dir ${ZV_PROGRAM_DIR}/resources/images)
set(zv_logo_src ${CMAKE_SOURCE_DIR}/data/resources/images/logo.svg)
set(zv_logos)
foreach(entry "logo.png=980x600" "logo-4K.png=1960x1200" "logo-4K_extra.png=2940x1800")
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 size)
  add_custom_command(OUTPUT ${zv_logo_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zv_logo_dir}
    COMMAND tool_render_icon ${zv_logo_src} ${zv_logo_dir}/${name} ${size}
    DEPENDS ${zv_logo_src} tool_render_icon
    VERBATIM)
  list(APPEND zv_logos ${zv_logo_dir}/${name})
endforeach()
add_custom_target(zv_splash_logo ALL DEPENDS ${zv_logos})
add_dependencies(zv_data zv_splash_logo)
