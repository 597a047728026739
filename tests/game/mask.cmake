# Mask layer: pixel tests on an offscreen graphics context, reading its texture back.
add_executable(mask_tests ${CMAKE_CURRENT_SOURCE_DIR}/mask_test.cpp ${PROJECT_SOURCE_DIR}/tests/engine/support.cpp)
target_include_directories(mask_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine)
target_link_libraries(mask_tests PRIVATE vellomar_warnings vellomar_game vellomar_engine vellomar_offscreen
  GTest::gtest GTest::gtest_main PkgConfig::STB)
vellomar_gtest(mask_tests game)
