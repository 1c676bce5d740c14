# The two sample pictures of the thumbnail settings window: a landscape and a portrait one,
# "resources/images/thumbnail_preview-hor.png" and "thumbnail_preview-vert.png".
set(zv_samples_dir ${ZV_PROGRAM_DIR}/resources/images)
set(zv_samples_outputs)
foreach(entry "hor;320;240;Horizontal" "vert;240;320;Vertical")
  list(GET entry 0 name)
  list(GET entry 1 W)
  list(GET entry 2 H)
  list(GET entry 3 CAPTION)
  math(EXPR CX "${W} * 3 / 4")
  math(EXPR CY "${H} / 3")
  math(EXPR R "${W} / 10")
  math(EXPR GY "${H} * 3 / 4")
  math(EXPR GH "${H} - ${GY}")
  math(EXPR PX "${W} / 4")
  math(EXPR PY "${GY} - 24")
  math(EXPR TX "${W} / 2")
  set(svg ${CMAKE_BINARY_DIR}/thumbnail_samples/${name}.svg)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/templates/thumbnail_sample.svg.in ${svg} @ONLY)
  add_custom_command(OUTPUT ${zv_samples_dir}/thumbnail_preview-${name}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zv_samples_dir}
    COMMAND tool_render_icon ${svg} ${zv_samples_dir}/thumbnail_preview-${name}.png ${W}x${H}
    DEPENDS ${svg} tool_render_icon
    VERBATIM)
  list(APPEND zv_samples_outputs ${zv_samples_dir}/thumbnail_preview-${name}.png)
endforeach()
add_custom_target(zv_thumbnail_samples ALL DEPENDS ${zv_samples_outputs})
add_dependencies(zv_data zv_thumbnail_samples)
