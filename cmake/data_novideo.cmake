# The dummy video that stops a playing video preview: one second of black,
# "resources/images/novideo.avi", encoded by Debian's mpv (installed with the build tools).
find_program(ZV_MPV mpv)
if(ZV_MPV)
  set(zv_novideo ${ZV_PROGRAM_DIR}/resources/images/novideo.avi)
  add_custom_command(OUTPUT ${zv_novideo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_PROGRAM_DIR}/resources/images
    COMMAND ${ZV_MPV} --no-config --really-quiet "av://lavfi:color=c=black:s=64x48:d=1:r=10"
            --o=${zv_novideo} --of=avi --ovc=mpeg4
    VERBATIM)
  add_custom_target(zv_novideo ALL DEPENDS ${zv_novideo})
  add_dependencies(zv_data zv_novideo)
endif()
