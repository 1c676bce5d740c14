# The built-in check box and radio button icon set, drawn at build time into the program folder.
set(zv_checkicons_dir "${ZV_PROGRAM_DIR}/resources/checkbox_radiobutton/Night Mode 1 Black")
add_custom_command(
  OUTPUT "${zv_checkicons_dir}/radiobutton_unchecked_disabled.ico"
  COMMAND tool_checkicons "${zv_checkicons_dir}"
  DEPENDS tool_checkicons
  COMMENT "Drawing the check box and radio button icons")
add_custom_target(zv_data_checkicons ALL DEPENDS "${zv_checkicons_dir}/radiobutton_unchecked_disabled.ico")
add_dependencies(zv_data_checkicons zv_data)
add_dependencies(Zorvane zv_data_checkicons)
