# The desktop's writable folder is the user's data folder (under Xvfb).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND NOT VELLOMAR_ANY_SANITIZER)
  add_test(NAME desktop_data_folder
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktop_data_test.sh $<TARGET_FILE:vellomar> ${VELLOMAR_ASSET_DIR}
                   ${CMAKE_CURRENT_BINARY_DIR}/desktop_data_folder)
  set_tests_properties(desktop_data_folder PROPERTIES LABELS game RESOURCE_LOCK xvfb)
  vellomar_test_env(desktop_data_folder)
endif()
