# The pictures a preview panel shows when a game has none: one per image category under
# "resources/images/img_missing/", and the program's own "zorvane.png" as the last resort.
set(zv_missing_dir ${ZV_PROGRAM_DIR}/resources/images/img_missing)
set(zv_missing_template ${CMAKE_SOURCE_DIR}/cmake/templates/missing_picture.svg.in)
set(zv_missing_outputs)
foreach(entry "title=Title Snapshot" "ingame=Game Snapshot" "marquee=Marquee" "flyer=Flyer" "cabinet=Cabinet"
              "controlpanel=Control Panel" "softwarecover=Software Cover" "pcb=PCB" "ingameartwork=Game Artwork"
              "end=End" "boss=Boss" "logo=Logo" "score=Score" "versus=Versus" "gameover=Game Over"
              "howtoplay=How to Play" "select=Select")
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 CAPTION)
  set(svg ${CMAKE_BINARY_DIR}/missing_images/${name}.svg)
  configure_file(${zv_missing_template} ${svg} @ONLY)
  add_custom_command(OUTPUT ${zv_missing_dir}/${name}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zv_missing_dir}
    COMMAND tool_render_icon ${svg} ${zv_missing_dir}/${name}.png 320x240
    DEPENDS ${svg} tool_render_icon
    VERBATIM)
  list(APPEND zv_missing_outputs ${zv_missing_dir}/${name}.png)
endforeach()
set(zv_program_picture ${ZV_PROGRAM_DIR}/resources/images/zorvane.png)
add_custom_command(OUTPUT ${zv_program_picture}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_PROGRAM_DIR}/resources/images
  COMMAND tool_render_icon ${CMAKE_SOURCE_DIR}/data/resources/images/logo.svg ${zv_program_picture} 490x300
  DEPENDS ${CMAKE_SOURCE_DIR}/data/resources/images/logo.svg tool_render_icon
  VERBATIM)
add_custom_target(zv_missing_images ALL DEPENDS ${zv_missing_outputs} ${zv_program_picture})
add_dependencies(zv_data zv_missing_images)
