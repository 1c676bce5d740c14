# The status window's two logos at their three sizes, rendered from our SVG drawing.
set(zv_logo_dir ${ZV_PROGRAM_DIR}/resources/images)
set(zv_logo_src ${CMAKE_SOURCE_DIR}/data/resources/images/logo.svg)
set(zv_logos)
foreach(entry "logo.png=980x600" "logo-4K.png=1960x1200" "logo-4K_extra.png=2940x1800"
              "logo2.png=980x600" "logo2-4K.png=1960x1200" "logo2-4K_extra.png=2940x1800")
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 size)
  # logo2 is the second logo the splash settings offer.
  string(REGEX REPLACE "^(logo2?).*" "\\1" stem "${name}")
  set(src ${CMAKE_SOURCE_DIR}/data/resources/images/${stem}.svg)
  add_custom_command(OUTPUT ${zv_logo_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zv_logo_dir}
    COMMAND tool_render_icon ${src} ${zv_logo_dir}/${name} ${size}
    DEPENDS ${src} tool_render_icon
    VERBATIM)
  list(APPEND zv_logos ${zv_logo_dir}/${name})
endforeach()
add_custom_target(zv_splash_logo ALL DEPENDS ${zv_logos})
add_dependencies(zv_data zv_splash_logo)
