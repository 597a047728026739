# The game layer's shared pieces: the layout table and the drag helper, on an offscreen context.
add_executable(layout_tests ${CMAKE_CURRENT_SOURCE_DIR}/layout_test.cpp ${PROJECT_SOURCE_DIR}/tests/engine/support.cpp)
target_include_directories(layout_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine)
target_link_libraries(layout_tests PRIVATE vellomar_warnings vellomar_game vellomar_engine vellomar_offscreen
  GTest::gtest GTest::gtest_main PkgConfig::STB)
vellomar_gtest(layout_tests game)
