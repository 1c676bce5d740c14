# The first-run guide's picture, the About box's picture and the busy box's orb icon, rendered from our SVG drawings.
set(zv_guide_dir ${ZV_PROGRAM_DIR}/resources/images)
set(zv_guide_src ${CMAKE_SOURCE_DIR}/data/resources/images/clean_install.svg)
set(zv_orb_src ${CMAKE_SOURCE_DIR}/data/resources/main_icons/Zorvane_Orb.svg)
set(zv_orb_out ${ZV_PROGRAM_DIR}/resources/main_icons/Zorvane_Orb.ico)
set(zv_guide_files ${zv_orb_out})
add_custom_command(OUTPUT ${zv_orb_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_PROGRAM_DIR}/resources/main_icons
  COMMAND tool_render_icon ${zv_orb_src} ${zv_orb_out} 128
  DEPENDS ${zv_orb_src} tool_render_icon
  VERBATIM)
foreach(entry "clean_install.png=636x120" "clean_install-4K.png=1265x239")
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 size)
  add_custom_command(OUTPUT ${zv_guide_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zv_guide_dir}
    COMMAND tool_render_icon ${zv_guide_src} ${zv_guide_dir}/${name} ${size}
    DEPENDS ${zv_guide_src} tool_render_icon
    VERBATIM)
  list(APPEND zv_guide_files ${zv_guide_dir}/${name})
endforeach()
set(zv_about_src ${CMAKE_SOURCE_DIR}/data/resources/images/about.svg)
add_custom_command(OUTPUT ${zv_guide_dir}/about.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zv_guide_dir}
  COMMAND tool_render_icon ${zv_about_src} ${zv_guide_dir}/about.png 640x450
  DEPENDS ${zv_about_src} tool_render_icon
  VERBATIM)
list(APPEND zv_guide_files ${zv_guide_dir}/about.png)
add_custom_target(zv_guide_pictures ALL DEPENDS ${zv_guide_files})
add_dependencies(zv_data zv_guide_pictures)
